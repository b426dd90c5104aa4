// The tools' command lines, read alike: options with their values (the next
// argument, or after "=" in a long option), the positional arguments, and
// "--", after which every argument is positional.
#pragma once

#include <string>
#include <vector>

class OptionScanner {
public:
    OptionScanner(int argc, char** argv) : argc(argc), argv(argv) {}

    // Steps to the next option, keeping the positional arguments met on the
    // way; false when none is left.
    bool NextOption();
    // The option as given, without its "=VALUE".
    const std::string& Option() const { return option; }
    bool Is(const char* name) const { return option == name; }
    bool Is(const char* shortName, const char* longName) const
    {
        return option == shortName || option == longName;
    }
    // The option's value: what follows "=", or else the next argument.
    // False, with `error` set, when there is none.
    bool Value(std::string& value, std::string& error);
    // Whether the option came with "=VALUE" (an option that may take one).
    bool HasInlineValue() const { return inlineGiven; }
    // After the option was handled: false, with `error` set, when it came
    // with an "=VALUE" that nothing took.
    bool InlineValueTaken(std::string& error) const;

    const std::vector<std::string>& Positional() const { return positional; }

private:
    int argc;
    char** argv;
    int next = 1;
    bool optionsEnd = false;
    std::string option;
    std::string inlineValue;
    bool inlineGiven = false;
    bool inlineTaken = false;
    std::vector<std::string> positional;
};

// A whole decimal number from `low` to `high`.
bool ParseNumberInRange(const std::string& text, long low, long high, long& value);
