/*
 * Scans argv one option at a time, setting aside positional arguments on the way. NextOption stops
 * at each option and splits a long option's "=VALUE". Value then takes that inline value or the
 * next argument, and InlineValueTaken reports an inline value that nothing took. The scanner's
 * state carries between calls, so Value and InlineValueTaken refer to the option that NextOption
 * returned last.
 */
#include "tools/console/option_scanner.h"

#include <cstdlib>

bool OptionScanner::NextOption()
{
    while (next < argc) {
        std::string arg = argv[next++];
        // A lone "-" and any argument that does not start with "-" are positional, as is every
        // argument after "--".
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // A long option may carry its value after "=".
        const size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
        inlineGiven = equals != std::string::npos;
        inlineTaken = false;
        // Example: "--level=5" gives option "--level" and inline value "5". "-l=5" is not split,
        // because '=' is only looked for after a "--" prefix.
        option = inlineGiven ? arg.substr(0, equals) : arg;
        inlineValue = inlineGiven ? arg.substr(equals + 1) : std::string();
        return true;
    }
    return false;
}

bool OptionScanner::Value(std::string& value, std::string& error)
{
    if (inlineGiven) {
        value = inlineValue;
        inlineTaken = true;
        return true;
    }
    if (next >= argc) {
        error = option + " needs a value";
        return false;
    }
    value = argv[next++];
    return true;
}

bool OptionScanner::InlineValueTaken(std::string& error) const
{
    if (!inlineGiven || inlineTaken)
        return true;
    error = option + " takes no value";
    return false;
}

bool ParseNumberInRange(const std::string& text, long low, long high, long& value)
{
    char* end = nullptr;
    value = strtol(text.c_str(), &end, 10);
    // An empty text also leaves `end` on the terminator, so it needs its own check. Trailing
    // characters, as in "12x", fail.
    return !text.empty() && *end == '\0' && value >= low && value <= high;
}
