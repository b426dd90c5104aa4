// Faults caught: a comment taken as configuration when it is too short or
// lacks the "@@"; empty fields kept instead of vanishing (which shifts every
// later field); automatic mode switched on by "Yes" or missed inside a word;
// the {TEMP} and {DEFAULT} markers resolved wrongly; a run step configured
// with fewer than six fields; values written past their buffers; a command
// line with a doubled or missing backslash, an unquoted program in a folder
// with spaces, or cut at its buffer (also by an added ".exe"); a program whose
// name has spaces and no ".exe" cut at its first space, a folder taken for
// the program; the wrong "Open File Error" text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#ifndef _WIN32
#include "platform/posix/codepage_posix.h"
#endif
#include "tests/pathutil/test_folder.h"
#include "ui/portable/configuration.h"

namespace {

const char kProgramFolder[] = "C:\\Programme";

struct Applied {
    DialogSettings settings;
    char title[kTitleSize] = {};
};

Applied Apply(const std::string& comment)
{
    Applied result;
    CopyText(result.settings.destination, kProgramFolder, sizeof result.settings.destination);
    ApplyConfiguration(result.settings, comment.c_str(), result.title);
    return result;
}

// Every field NextConfigurationField finds in `text`, as strings.
std::vector<std::string> Fields(const char* text)
{
    std::vector<std::string> fields;
    const char* cursor = text;
    ConfigurationField field;
    while (NextConfigurationField(&cursor, &field)) {
        fields.emplace_back(field.start, field.length);
    }
    return fields;
}

std::string TempFolder()
{
    char temp[kPathSize] = {};
    EXPECT_TRUE(PlatformGetTempPath(temp, sizeof temp));
    return temp;
}

TEST(ConfigurationString, IsRecognisedOnlyWithTheMarkerAndMoreThanThreeCharacters)
{
    EXPECT_FALSE(IsConfigurationString(nullptr));
    EXPECT_FALSE(IsConfigurationString(""));
    EXPECT_FALSE(IsConfigurationString("@@x"));
    EXPECT_FALSE(IsConfigurationString("@x@y"));
    EXPECT_FALSE(IsConfigurationString(" @@yes|a|b|c"));
    EXPECT_TRUE(IsConfigurationString("@@xy"));
    EXPECT_TRUE(IsConfigurationString("@@yes|a|b|c"));
}

TEST(ConfigurationString, SplitsLikeTheStandardTokeniser)
{
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {}},
        {"|||", {}},
        {"a", {"a"}},
        {"a|b|c", {"a", "b", "c"}},
        {"|a||b|", {"a", "b"}},
        {"yes|C:\\x y|T i|A", {"yes", "C:\\x y", "T i", "A"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fields(c.text), c.fields) << c.text;
    }
}

// The rest of a cut field is passed over, not taken for the next field.
TEST(ConfigurationString, CutsLongFieldsAndGoesOnAfterThem)
{
    const std::string longField(400, 'L');
    const std::string text = longField + "|f0|" + longField;
    const std::vector<std::string> expected = {std::string(kPathSize - 1, 'L'), "f0",
                                               std::string(kPathSize - 1, 'L')};
    EXPECT_EQ(Fields(text.c_str()), expected);
}

#ifndef _WIN32
// A cut never leaves the lead byte of a double-byte character alone.
TEST(ConfigurationString, CutsOnACharacterBoundary)
{
    PosixUseSingleByteCodePage();
    PosixAddLeadByteRange(0x81, 0x9F);
    // 258 single bytes, then a two-byte character across the 259-byte cut.
    const std::string text = std::string(kPathSize - 2, 'a') + "\x82\xA0" + "|b";
    const std::vector<std::string> expected = {std::string(kPathSize - 2, 'a'), "b"};
    EXPECT_EQ(Fields(text.c_str()), expected);
    PosixUseSingleByteCodePage();
}
#endif

TEST(ApplyConfiguration, FewerThanFourFieldsChangeNothing)
{
    for (const char* comment : {"@@yes|D:\\Ailleurs|Titre", "@@yes||D:\\Ailleurs||Titre|"}) {
        Applied a = Apply(comment);
        EXPECT_EQ(a.settings.automatic, 0) << comment;
        EXPECT_STREQ(a.settings.destination, kProgramFolder) << comment;
        EXPECT_STREQ(a.title, "") << comment;
        EXPECT_EQ(a.settings.runAfter, 0) << comment;
    }
}

TEST(ApplyConfiguration, FourFieldsSetDestinationTitleAndAboutButNoRunStep)
{
    Applied a = Apply("@@no|D:\\Sortie|Mon titre|Fait par nous");
    EXPECT_EQ(a.settings.automatic, 0);
    EXPECT_STREQ(a.settings.destination, "D:\\Sortie");
    EXPECT_STREQ(a.title, "Mon titre");
    EXPECT_STREQ(a.settings.aboutText, "Fait par nous");
    EXPECT_STREQ(a.settings.command, "");
    EXPECT_STREQ(a.settings.question, "");
    EXPECT_EQ(a.settings.runAfter, 0);
}

TEST(ApplyConfiguration, FiveFieldsKeepTheCommandButNeverRunIt)
{
    Applied a = Apply("@@yes|D:\\S|T|A|setup.exe");
    EXPECT_STREQ(a.settings.command, "setup.exe");
    EXPECT_EQ(a.settings.runAfter, 0);
}

TEST(ApplyConfiguration, SixFieldsSwitchTheRunStepOn)
{
    Applied a = Apply("@@yes|D:\\S|T|A|setup.exe /q|Lancer l'installation ?|ignored|ignored too");
    EXPECT_EQ(a.settings.automatic, 1);
    EXPECT_STREQ(a.settings.command, "setup.exe /q");
    EXPECT_STREQ(a.settings.question, "Lancer l'installation ?");
    EXPECT_EQ(a.settings.runAfter, 1);
}

TEST(ApplyConfiguration, TheSeventhFieldHoldsTheInstallerOptions)
{
    const int both = kRunInPrivateFolder | kRunAndWait;
    struct Case {
        const char* comment;
        int options;
    } cases[] = {
        {"@@yes|D:\\S|T|A|setup.exe|Q|temp wait", both},
        {"@@yes|D:\\S|T|A|setup.exe|Q|temp", both}, // the folder goes once the program has ended
        {"@@yes|D:\\S|T|A|setup.exe|Q|wait", kRunAndWait},
        {"@@yes|D:\\S|T|A|setup.exe|Q|  wait  later", kRunAndWait},
        {"@@yes|D:\\S|T|A|setup.exe|Q|tempo waiting Temp WAIT", 0},
        {"@@yes|D:\\S|T|A|setup.exe|Q|x|temp wait", 0},
        {"@@yes|{TEMP}temp|T|A|wait|temp", 0},
        {"@@yes|D:\\S|T|A|setup.exe|temp wait", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply(c.comment).settings.runOptions, c.options) << c.comment;
    }
}

TEST(ApplyConfiguration, AutomaticModeIsALowerCaseSubstring)
{
    struct Case {
        const char* field;
        int automatic;
    } cases[] = {{"yes", 1},
                 {"eyesight", 1},
                 {"Yes", 0},
                 {"YES", 0},
                 {"no", 0},
                 {"y e s", 0},
                 // Only field 0 counts, not the text after it.
                 {"no|D:\\yes", 0}};
    for (const Case& c : cases) {
        Applied a = Apply(std::string("@@") + c.field + "|D:\\S|T|A");
        EXPECT_EQ(a.settings.automatic, c.automatic) << c.field;
    }
}

TEST(ApplyConfiguration, AnEmptyFieldVanishesAndShiftsTheRest)
{
    Applied a = Apply("@@no||Titre|A propos|setup.exe|Lancer ?");
    EXPECT_STREQ(a.settings.destination, "Titre");
    EXPECT_STREQ(a.title, "A propos");
    EXPECT_STREQ(a.settings.aboutText, "setup.exe");
    EXPECT_STREQ(a.settings.command, "Lancer ?");
    EXPECT_EQ(a.settings.runAfter, 0);
}

// The about box wants CR LF; the configuration keeps the text as stored.
TEST(AboutBoxText, LineFeedsGetCarriageReturns)
{
    struct Case {
        const char* what;
        const char* text;
        size_t size;
        const char* shown;
    } cases[] = {
        {"bare line feed", "a\nb", kAboutBoxTextSize, "a\r\nb"},
        {"already CR LF", "a\r\nb", kAboutBoxTextSize, "a\r\nb"},
        {"line feed first", "\nab\n", kAboutBoxTextSize, "\r\nab\r\n"},
        {"two in a row", "a\n\nb", kAboutBoxTextSize, "a\r\n\r\nb"},
        {"no line feed", "A propos", kAboutBoxTextSize, "A propos"},
        // Cut at the buffer, never between the two bytes of a line end.
        {"cut before a line end", "ab\ncd", 4, "ab"},
        {"cut after a line end", "ab\ncd", 5, "ab\r\n"},
    };
    for (const Case& c : cases) {
        char shown[kAboutBoxTextSize];
        memset(shown, 'Z', sizeof shown);
        AboutBoxText(c.text, shown, c.size);
        EXPECT_STREQ(shown, c.shown) << c.what;
    }
    // The longest about text, all line feeds, fits.
    const std::string feeds(kPathSize - 1, '\n');
    char shown[kAboutBoxTextSize];
    AboutBoxText(feeds.c_str(), shown, sizeof shown);
    EXPECT_EQ(strlen(shown), 2 * feeds.size());
}

TEST(ApplyConfiguration, DestinationMarkers)
{
    const std::string temp = TempFolder();
    struct Case {
        const char* field;
        std::string destination;
    } cases[] = {
        {"{TEMP}", temp},
        {"{TEMP}Installation", temp + "Installation"},
        // Six characters make way for the folder wherever the marker stands.
        {"ab{TEMP}", temp + "P}"},
        {"{DEFAULT}", kProgramFolder},
        {"D:\\x\\{DEFAULT}\\y", kProgramFolder},
        // The temporary folder is put in first, then {DEFAULT} wins.
        {"{TEMP}{DEFAULT}", kProgramFolder},
        {"D:\\Sortie", "D:\\Sortie"},
    };
    for (const Case& c : cases) {
        Applied a = Apply(std::string("@@no|") + c.field + "|T|A");
        EXPECT_EQ(a.settings.destination, c.destination) << c.field;
    }
}

TEST(ApplyConfiguration, LongValuesAreCutAtTheirBuffers)
{
    const std::string longText(300, 'x');
    Applied a = Apply("@@no|{TEMP}" + longText + "|" + longText + "|" + longText + "|" + longText +
                      "|" + longText);
    // The field is cut at its slot before the marker makes way for the
    // folder, and the result again at the destination's buffer.
    const std::string temp = TempFolder();
    const size_t expectedLength = std::min<size_t>(temp.size() + kPathSize - 1 - 6, kPathSize - 1);
    EXPECT_EQ(a.settings.destination, (temp + longText).substr(0, expectedLength));
    EXPECT_EQ(strlen(a.title), kTitleSize - 1u);
    EXPECT_EQ(strlen(a.settings.aboutText), kPathSize - 1u);
    EXPECT_EQ(strlen(a.settings.command), kPathSize - 1u);
    EXPECT_EQ(strlen(a.settings.question), kQuestionSize - 1u);
}

// The extracted tree the run step's command is read against: names with
// spaces with and without ".exe", folders named like the first words of
// longer program names, and a program beside a folder of its own stem.
std::string MakeProgramTree(const TestFolder& root)
{
    const std::string folder = root.Path("Mes documents");
    EXPECT_TRUE(MakeDirectoryChain(folder.c_str()));
    for (const char* name : {"tools", "Mon outil", "setup"}) {
        EXPECT_TRUE(MakeDirectoryChain((folder + "\\" + name).c_str())) << name;
    }
    for (const char* name : {"setup.exe", "lisez moi.exe", "Install Wizard.exe", "tools run.exe",
                             "Mon outil v2.exe", "tools\\run me.exe", "notes"}) {
        FILE* f = PlatformOpenStream((folder + "\\" + name).c_str(), "wb");
        EXPECT_NE(f, nullptr) << name;
        if (f != nullptr) {
            fclose(f);
        }
    }
    return folder;
}

// The program part of the run step's command line is quoted and looked for
// in the destination only: an unquoted "C:\Mes documents\setup.exe" would let
// Windows start C:\Mes.exe first. Which words name it is Windows' own rule for
// an unquoted line: the shortest run of words that is a file, as typed or,
// without an extension, with ".exe" added; a folder is never the program.
TEST(BuildCommandLine, QuotesTheProgramFoundInTheDestination)
{
    TestFolder root;
    ASSERT_TRUE(root.Made());
    const std::string folder = MakeProgramTree(root);
    const std::string in = "\"" + folder + "\\";
    struct Case {
        std::string destination;
        const char* command;
        std::string expected;
    } cases[] = {
        {folder, "setup.exe /q", in + "setup.exe\" /q"},
        {folder + "\\", "setup.exe", in + "setup.exe\""},
        {folder, "lisez moi.exe /x", in + "lisez moi.exe\" /x"},
        {folder, "\"lisez moi.exe\" /x", in + "lisez moi.exe\" /x"},
        // Words without an extension: the run with ".exe" added, written out.
        {folder, "Install Wizard /quiet", in + "Install Wizard.exe\" /quiet"},
        {folder, "Install Wizard", in + "Install Wizard.exe\""},
        {folder, "\"Install Wizard\" /quiet", in + "Install Wizard.exe\" /quiet"},
        {folder, "Install Wizard /name \"a b\" \"c\"",
         in + "Install Wizard.exe\" /name \"a b\" \"c\""},
        {folder, "setup \"lisez moi.exe\"", in + "setup.exe\" \"lisez moi.exe\""},
        {folder, "tools\\run me -v", in + "tools\\run me.exe\" -v"},
        // A folder named like the first words is passed over for the file.
        {folder, "tools run.exe /x", in + "tools run.exe\" /x"},
        {folder, "Mon outil v2 /x", in + "Mon outil v2.exe\" /x"},
        {folder, "setup /q", in + "setup.exe\" /q"},
        // Tabs end words as spaces do.
        {folder, "Install Wizard\t/quiet", in + "Install Wizard.exe\"\t/quiet"},
        // A file without an extension is taken as typed.
        {folder, "notes /x", in + "notes\" /x"},
        // Nothing of that name: the first word, so that the error names it.
        {folder, "absent.exe /q", in + "absent.exe\" /q"},
        {folder, "absent /q", in + "absent\" /q"},
        {folder, "tools /q", in + "tools\" /q"},
        {folder, "\"absent\" /q", in + "absent\" /q"},
        {"", "setup.exe /q", "\"setup.exe\" /q"},
        // Both slashes, "." and ".." inside the destination: resolved as an
        // entry's name is.
        {folder, "tools/run me -v", in + "tools\\run me.exe\" -v"},
        {folder, "tools\\..\\setup.exe /q", in + "setup.exe\" /q"},
        {folder, "./setup /q", in + "setup.exe\" /q"},
    };
    for (const Case& c : cases) {
        char line[kCommandLineSize];
        EXPECT_EQ(BuildCommandLine(line, c.destination.c_str(), c.command), CommandLineBuilt)
            << c.command;
        EXPECT_EQ(std::string(line), c.expected) << c.command;
    }
}

// Issue 27: the program is placed by the rules that place an entry's name,
// and one that lies outside the destination is never started, whatever is on
// the disk there: "..", rooted, drive and network names, devices, streams.
TEST(BuildCommandLine, RefusesAProgramOutsideTheDestination)
{
    TestFolder root;
    ASSERT_TRUE(root.Made());
    const std::string folder = MakeProgramTree(root);
    // A program that does exist, beside the destination.
    FILE* f = PlatformOpenStream(root.Path("dehors.exe").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    const char* const outside[] = {
        "..\\dehors.exe /c x",
        "../dehors.exe",
        "tools\\..\\..\\dehors.exe",
        "tools/../../dehors",
        "\"..\\dehors.exe\" /x",
        "\\windows\\system32\\cmd.exe /c x",
        "C:\\windows\\system32\\cmd.exe /c x",
        "C:dehors.exe",
        "\\\\server\\share\\x.exe",
        "//server/share/x.exe",
        "CON",
        "setup.exe:flux",
        "setup.exe. /q",
        ".",
        "tools\\..",
    };
    for (const char* command : outside) {
        char line[kCommandLineSize];
        char program[kPathSize];
        EXPECT_EQ(BuildCommandLine(line, folder.c_str(), command, program), CommandProgramOutside)
            << command;
        EXPECT_STREQ(line, "") << command;
    }
    // The message names the program part as typed.
    char line[kCommandLineSize];
    char program[kPathSize];
    BuildCommandLine(line, folder.c_str(), "..\\dehors.exe /c x", program);
    EXPECT_STREQ(program, "..\\dehors.exe");
    // Inside, the path the line starts.
    EXPECT_EQ(BuildCommandLine(line, folder.c_str(), "tools/../setup /q", program),
              CommandLineBuilt);
    EXPECT_EQ(std::string(program), folder + "\\setup.exe");
}

TEST(BuildCommandLine, RefusesALineThatDoesNotFitInsteadOfCuttingIt)
{
    char line[kCommandLineSize + 8];
    memset(line, 'Z', sizeof line);
    const std::string destination(250, 'd');
    // A program whose path does not fit a path buffer.
    const std::string command(kCommandLineSize - 250, 'c');
    EXPECT_EQ(BuildCommandLine(line, destination.c_str(), command.c_str()), CommandLineTooLong);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(line[kCommandLineSize], 'Z');
    // Quotes, the program's 252 bytes, the arguments and the zero.
    const std::string fits = "p " + std::string(kCommandLineSize - 256, 'c');
    EXPECT_EQ(BuildCommandLine(line, destination.c_str(), fits.c_str()), CommandLineBuilt);
    EXPECT_EQ(strlen(line), 1 + 252 + 1 + fits.size() - 1);
    EXPECT_EQ(BuildCommandLine(line, destination.c_str(), (fits + "c").c_str()),
              CommandLineTooLong);
    EXPECT_STREQ(line, "");
}

// The ".exe" found for the program counts against the line's size too.
TEST(BuildCommandLine, RefusesALineThatTheAddedExtensionMakesTooLong)
{
    TestFolder root;
    ASSERT_TRUE(root.Made());
    const std::string folder = MakeProgramTree(root);
    // Quotes, folder, backslash, "Install Wizard.exe" and the terminating zero.
    const size_t fixed = 2 + folder.size() + 1 + strlen("Install Wizard.exe") + 1;
    ASSERT_LT(fixed, static_cast<size_t>(kCommandLineSize));
    const std::string arguments = " /" + std::string(kCommandLineSize - fixed - 2, 'a');
    const std::string longest = "Install Wizard" + arguments;
    char line[kCommandLineSize];
    EXPECT_EQ(BuildCommandLine(line, folder.c_str(), longest.c_str()), CommandLineBuilt);
    EXPECT_EQ(std::string(line), "\"" + folder + "\\Install Wizard.exe\"" + arguments);
    const std::string tooLong = longest + "a";
    EXPECT_EQ(BuildCommandLine(line, folder.c_str(), tooLong.c_str()), CommandLineTooLong);
    EXPECT_STREQ(line, "");
}

TEST(OpenFileErrorText, ChosenByTheErrorCode)
{
    struct Case {
        uint32_t code;
        const char* text;
    } cases[] = {
        {2, "The file does not exist."},     {5, "Access denied."},
        {193, "The file has a bad format."}, {1006, "Invalid file."},
        {1392, "The file is corrupt."},      {3, "Unable to create process"},
        {0, "Unable to create process"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(OpenFileErrorText(c.code), c.text) << c.code;
    }
}

} // namespace
