// Faults caught: a switch missed in lower case or with "-"; switches run
// together or with a trailing letter taken as valid; an unknown switch or a
// stray word ignored (a script would believe it was obeyed); /D= cut at its
// first blank, left with its quotes, or taking the blanks after it; an empty
// or overlong /D= accepted (a cut path names another folder); a switch after
// /D= read as a switch instead of as part of the path; a repeated switch
// taken as an error; the exit code of a run mapped wrongly (a kept file or a
// CRC warning as success, an archive that is not one as a warning); the
// words after "--" read as switches, changed, or not ending a /D= path; a
// waited program's exit code replaced by the stub's, or a folder left behind
// lost behind a program's 0.
#include <gtest/gtest.h>

#include <string>

#include "ui/portable/command_line.h"

namespace {

struct Parsed {
    bool valid;
    CommandLineSwitches switches;
};

Parsed Parse(const std::string& line)
{
    Parsed parsed;
    parsed.valid = ParseCommandLine(line.c_str(), parsed.switches);
    return parsed;
}

// Flags in a row: present, silent, replace, extract only, help, invalid.
std::string Flags(const CommandLineSwitches& s)
{
    std::string flags;
    for (bool flag : {s.present, s.silent, s.replaceExisting, s.extractOnly, s.help, s.invalid}) {
        flags += flag ? '1' : '0';
    }
    return flags;
}

TEST(CommandLine, ReadsSwitchesAndTheDestination)
{
    const std::string longPath(kPathSize - 1, 'x');
    struct Case {
        std::string line;
        std::string flags; // present, silent, replace, extract only, help, invalid
        std::string destination;
    } cases[] = {
        {"", "000000", ""},
        {"  \t ", "000000", ""},
        {"/S", "110000", ""},
        {"-s", "110000", ""},
        {"/y /N", "101100", ""},
        {"-Y\t-n", "101100", ""},
        {"/?", "100010", ""},
        {"-?", "100010", ""},
        {"\"/S\"", "110000", ""},
        {"/S /S /y /Y", "111000", ""},
        // Unknown, run together, trailing letters, stray words.
        {"/X", "100001", ""},
        {"/SY", "100001", ""},
        {"/", "100001", ""},
        {"S", "100001", ""},
        {"/S setup", "110001", ""},
        {"/D", "100001", ""},
        {"/D:C:\\x", "100001", ""},
        // /D= takes the rest of the line.
        {"/D=C:\\Out", "100000", "C:\\Out"},
        {"/d=C:\\Program Files\\App", "100000", "C:\\Program Files\\App"},
        {"/S /D=C:\\My Folder  \t", "110000", "C:\\My Folder"},
        {"/D=C:\\a /S", "100000", "C:\\a /S"},
        {"/D=\"C:\\My Folder\"", "100000", "C:\\My Folder"},
        {"\"/D=C:\\My Folder\" ", "100000", "C:\\My Folder"},
        {"-D=relative\\out", "100000", "relative\\out"},
        // Nothing to take, or more than a path holds.
        {"/D=", "100001", ""},
        {"/S /D=  ", "110001", ""},
        {"/D=\"\"", "100001", ""},
        {"/D=" + longPath, "100000", longPath},
        {"/D=" + longPath + "y", "100001", ""},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.line);
        EXPECT_EQ(Flags(parsed.switches), c.flags) << "[" << c.line << "]";
        EXPECT_EQ(parsed.switches.destination, c.destination) << "[" << c.line << "]";
        EXPECT_EQ(parsed.valid, !parsed.switches.invalid) << "[" << c.line << "]";
    }
}

TEST(CommandLine, ArgumentsAfterTwoDashesGoToTheProgramAsWritten)
{
    struct Case {
        std::string line;
        std::string flags;
        std::string destination;
        const char* arguments; // null: no "--"
    } cases[] = {
        {"--", "100000", "", ""},
        {"/S -- /quiet /norestart", "110000", "", "/quiet /norestart"},
        {"/S --   \"a b\" \"c\\\"d\" /X", "110000", "", "\"a b\" \"c\\\"d\" /X"},
        // Not the word "--": a switch that is not one.
        {"/S --x", "110001", "", nullptr},
        {"/S ---", "110001", "", nullptr},
        // "--" ends a /D= path, blanks before it dropped.
        {"/S /D=C:\\Mon dossier -- /q", "110000", "C:\\Mon dossier", "/q"},
        {"/D=\"C:\\a b\" --", "100000", "C:\\a b", ""},
        {"/D=C:\\a--b -c", "100000", "C:\\a--b -c", nullptr},
        {"/D= -- /q", "100001", "", "/q"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.line);
        EXPECT_EQ(Flags(parsed.switches), c.flags) << "[" << c.line << "]";
        EXPECT_EQ(parsed.switches.destination, c.destination) << "[" << c.line << "]";
        const char* got = parsed.switches.programArguments;
        EXPECT_EQ(std::string(got != nullptr ? got : "(none)"),
                  std::string(c.arguments != nullptr ? c.arguments : "(none)"))
            << "[" << c.line << "]";
    }
}

TEST(CommandLine, NullIsAnEmptyLine)
{
    CommandLineSwitches switches;
    EXPECT_TRUE(ParseCommandLine(nullptr, switches));
    EXPECT_FALSE(switches.present);
}

TEST(CommandLine, ProgramStartsUnlessExtractOnlyOrSilentWithAQuestion)
{
    struct Case {
        const char* line;
        bool automatic;
        bool starts;
    } cases[] = {
        {"", false, true},    {"", true, true},    {"/S", false, false},   {"/S", true, true},
        {"/N", false, false}, {"/N", true, false}, {"/S /N", true, false}, {"/Y", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MayStartProgram(Parse(c.line).switches, c.automatic), c.starts)
            << "[" << c.line << "] automatic " << c.automatic;
    }
}

// Every way a run can end, with the code docs/stub.md gives it (issue 27:
// a truncated archive and a volume not given end with 2, not 1).
TEST(CommandLine, ExitCodeOfARun)
{
    // Counted by the run's reporter: errors, warnings, fatal errors, notices,
    // refused names.
    struct Case {
        bool extracted;
        bool walkEnded;
        bool crcFailed;
        ReportCounts reported;
        unsigned keptFiles;
        bool programFailed;
        ExitCode expected;
        const char* what;
    } cases[] = {
        {true, true, false, {0, 0, 0, 0, 0}, 0, false, kExitSuccess, "clean run"},
        {true, true, false, {0, 0, 0, 0, 0}, 1, false, kExitWarning, "kept file"},
        {true, true, false, {0, 0, 0, 0, 1}, 0, false, kExitWarning, "refused name"},
        {false, false, true, {0, 1, 0, 0, 0}, 0, false, kExitWarning, "CRC mismatch ends the run"},
        {false, false, true, {0, 1, 0, 0, 0}, 0, false, kExitWarning, "wrong password"},
        {false, true, false, {0, 1, 0, 0, 0}, 0, false, kExitWarning, "name too long, passed over"},
        {false, true, false, {0, 1, 0, 0, 0}, 0, false, kExitWarning, "attributes not set"},
        {true, true, false, {0, 0, 0, 0, 0}, 0, true, kExitWarning, "program not started"},
        {false, false, false, {0, 1, 0, 0, 0}, 0, false, kExitFatal, "truncated archive"},
        {false, false, false, {0, 1, 0, 0, 0}, 0, false, kExitFatal, "volume not given"},
        {false, false, false, {0, 0, 0, 1, 0}, 0, false, kExitFatal, "not an archive (a notice)"},
        {false, true, false, {0, 0, 0, 1, 0}, 0, false, kExitFatal, "newer format (a notice)"},
        {false, false, false, {0, 0, 0, 0, 0}, 0, false, kExitFatal, "cancelled"},
        {false, false, false, {0, 0, 0, 0, 0}, 1, false, kExitFatal, "cancelled after a kept file"},
        {false, false, false, {0, 0, 0, 0, 0}, 0, false, kExitFatal, "stopped, or window closed"},
        {false, false, false, {0, 0, 1, 0, 0}, 0, false, kExitFatal, "cannot open"},
        {false, false, false, {1, 0, 0, 0, 0}, 0, false, kExitFatal, "damaged header"},
        {false, false, false, {1, 0, 0, 0, 0}, 0, false, kExitFatal, "folder cannot be made"},
        {true, true, false, {1, 2, 0, 0, 1}, 1, true, kExitFatal, "an error outweighs warnings"},
    };
    for (const Case& c : cases) {
        RunOutcome outcome;
        outcome.extracted = c.extracted;
        outcome.walkEnded = c.walkEnded;
        outcome.crcFailed = c.crcFailed;
        outcome.reported = c.reported;
        outcome.keptFiles = c.keptFiles;
        outcome.programFailed = c.programFailed;
        EXPECT_EQ(ExitCodeFor(outcome), c.expected) << c.what;
    }
}

TEST(CommandLine, ExitCodeOfAWaitedProgram)
{
    struct Case {
        bool waited;
        uint32_t programCode;
        bool folderLeft;
        bool switches;
        uint32_t expected;
        const char* what;
    } cases[] = {
        {true, 3010, false, false, 3010, "the program's code, without switches"},
        {true, 1602, false, true, 1602, "the program's code, with switches"},
        {true, 0, false, true, 0, "the program's success"},
        {true, 0, true, false, 1, "a folder left behind turns 0 into 1"},
        {true, 2, true, true, 2, "a program's failure stays its own"},
        {false, 0, true, true, 1, "a folder left after a run that started nothing"},
        {false, 0, false, false, 0, "no switches, nothing waited for"},
    };
    for (const Case& c : cases) {
        RunOutcome outcome;
        outcome.extracted = true;
        outcome.walkEnded = true;
        outcome.programWaited = c.waited;
        outcome.programExitCode = c.programCode;
        outcome.folderLeft = c.folderLeft;
        EXPECT_EQ(ProcessExitCode(outcome, c.switches), c.expected) << c.what;
    }
}

} // namespace
