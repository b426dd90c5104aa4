// mrvx's command line, through the scanner the tools share: the command and
// the archive, options before, between and after them, values after "=" or
// in the next argument, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mrvx/extract_options.h"

namespace {

// The result of one parse: whether it succeeded, the error text it set, and the options it filled
// in.
struct Parsed {
    bool ok;
    std::string error;
    ExtractOptions options;
};

// Prepends the program name as argv[0], so the cases list only their arguments while argc counts
// the name too, as on a real command line.
Parsed Parse(const std::vector<const char*>& args)
{
    std::vector<char*> argv = {const_cast<char*>("mrvx")};
    for (const char* a : args)
        argv.push_back(const_cast<char*>(a));
    Parsed parsed;
    parsed.ok = ParseExtractArguments(static_cast<int>(argv.size()), argv.data(), parsed.options,
                                      parsed.error);
    return parsed;
}

TEST(ExtractArguments, ReadsOptionsWhereverTheyStand)
{
    struct Case {
        std::vector<const char*> args;
        Command command;
        const char* archive;
        const char* destination;
        OverwritePolicy overwrite;
        // The expected jobs value is 0 where no -j or --jobs is given. The first row shows the
        // other defaults too: destination "." and the Ask policy.
        unsigned jobs;
    } cases[] = {
        {{"x", "a.mrv"}, Command::Extract, "a.mrv", ".", OverwritePolicy::Ask, 0},
        {{"-y", "x", "-o", "out", "a.mrv", "-j", "3"},
         Command::Extract,
         "a.mrv",
         "out",
         OverwritePolicy::Always,
         3},
        {{"t", "--overwrite=never", "-oout", "a.mrv"},
         Command::Test,
         "a.mrv",
         "out",
         OverwritePolicy::Never,
         0},
        {{"l", "--overwrite", "always", "--jobs=2", "a.mrv"},
         Command::List,
         "a.mrv",
         ".",
         OverwritePolicy::Always,
         2},
        // After "--" a name that starts with "-" is the archive.
        {{"x", "--", "-odd.mrv"}, Command::Extract, "-odd.mrv", ".", OverwritePolicy::Ask, 0},
    };
    for (const Case& c : cases) {
        Parsed parsed = Parse(c.args);
        // ASSERT, so a refused row stops before its options are compared; its first argument
        // labels the row.
        ASSERT_TRUE(parsed.ok) << c.args[0] << ": " << parsed.error;
        EXPECT_EQ(parsed.options.command, c.command);
        EXPECT_EQ(parsed.options.archive, c.archive);
        EXPECT_EQ(parsed.options.destination, c.destination);
        EXPECT_EQ(parsed.options.overwrite, c.overwrite);
        EXPECT_EQ(parsed.options.jobs, c.jobs);
    }
}

TEST(ExtractArguments, RefusesWithAReason)
{
    struct Case {
        std::vector<const char*> args;
        // A piece the error text must contain, not the whole message, so the wording around it may
        // change.
        const char* errorMentions;
    } cases[] = {
        {{}, "no command"},
        {{"z", "a.mrv"}, "unknown command z"},
        {{"x"}, "no archive"},
        {{"x", "a.mrv", "b.mrv"}, "one archive at a time"},
        {{"x", "a.mrv", "-o"}, "-o needs a value"},
        {{"x", "a.mrv", "-o", ""}, "-o needs a folder"},
        {{"x", "a.mrv", "--overwrite=sometimes"}, "always, never or ask"},
        {{"x", "a.mrv", "--quiet=yes"}, "--quiet takes no value"},
        {{"x", "a.mrv", "--codepage=klingon"}, "not a code page"},
        {{"x", "a.mrv", "-j", "257"}, "jobs"},
        {{"x", "a.mrv", "--bogus"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        Parsed parsed = Parse(c.args);
        EXPECT_FALSE(parsed.ok) << c.errorMentions;
        // Checks the reason as well as the refusal, so a row that fails for some other reason
        // still fails the test.
        EXPECT_NE(parsed.error.find(c.errorMentions), std::string::npos)
            << c.errorMentions << " / " << parsed.error;
    }
}

} // namespace
