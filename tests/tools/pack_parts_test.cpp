// The packer's small parts.
// Faults caught: a configuration string whose fields land in the wrong slots
// of the self-extractor (an empty field shifting the later ones, a "|" inside
// a field, a run step that can never happen, installer options the stub
// reads wrongly or that ask about no program); command lines read wrongly.
// (The packer's scrambling and volume names are the core's and the writer's,
// tested with them in tests/archive.)
#include <gtest/gtest.h>

#include <cstring>

#include "tools/mrvpack/configuration_string.h"
#include "tools/mrvpack/pack_options.h"
#include "ui/portable/configuration.h"

namespace {

// The stub's dialog settings plus the separate title buffer that ApplyConfiguration fills, sized
// by kTitleSize.
struct Applied {
    DialogSettings settings;
    char title[kTitleSize] = {};
};

// What the stub itself makes of the string.
Applied ApplyLikeTheStub(const std::string& text)
{
    Applied result;
    // This preset destination stands for the program's folder. A string with no destination field
    // must leave it unchanged, as the defaults case expects.
    strcpy(result.settings.destination, "C:\\Programs");
    // Every string the builder makes must be recognised as a configuration string before it is
    // applied.
    EXPECT_TRUE(IsConfigurationString(text.c_str())) << text;
    ApplyConfiguration(result.settings, text.c_str(), result.title);
    return result;
}

TEST(ConfigurationString, FieldsLandInTheStubsSlots)
{
    struct Case {
        const char* what;
        ConfigurationFields fields;
        const char* destination;
        const char* title;
        const char* about;
        const char* command;
        const char* question;
        int automatic;
        int runAfter;
    };
    ConfigurationFields defaults;
    ConfigurationFields full;
    full.destination = "{TEMP}setup";
    full.destinationGiven = true;
    full.title = "Installer";
    full.titleGiven = true;
    full.about = "About this";
    full.aboutGiven = true;
    full.command = "setup.exe /q";
    full.commandGiven = true;
    full.question = "Run setup?";
    full.questionGiven = true;
    ConfigurationFields automaticRun = full;
    automaticRun.automatic = true;
    // With automatic mode and no question, the question slot is expected to read back as the
    // command. The string keeps all six fields rather than shifting the later ones.
    automaticRun.questionGiven = false;
    automaticRun.question.clear();
    ConfigurationFields titleOnly;
    titleOnly.title = "Only a title";
    titleOnly.titleGiven = true;
    const Case cases[] = {
        {"defaults: the program's folder, no run step", defaults, "C:\\Programs",
         "MARVOK Self-Extracting", "MARVOK Self-Extracting", "", "", 0, 0},
        {"all six fields", full, nullptr, "Installer", "About this", "setup.exe /q", "Run setup?",
         0, 1},
        {"automatic run without a question still has six fields", automaticRun, nullptr,
         "Installer", "About this", "setup.exe /q", "setup.exe /q", 1, 1},
        {"a title alone keeps the other defaults", titleOnly, "C:\\Programs", "Only a title",
         "MARVOK Self-Extracting", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        std::string error;
        ASSERT_TRUE(BuildConfigurationString(c.fields, text, error)) << error;
        Applied applied = ApplyLikeTheStub(text);
        // A {TEMP} destination depends on the machine, so only its "setup" part is checked.
        if (c.destination != nullptr) {
            EXPECT_STREQ(applied.settings.destination, c.destination);
        } else
            EXPECT_NE(strstr(applied.settings.destination, "setup"), nullptr);
        EXPECT_STREQ(applied.title, c.title);
        EXPECT_STREQ(applied.settings.aboutText, c.about);
        EXPECT_STREQ(applied.settings.command, c.command);
        EXPECT_STREQ(applied.settings.question, c.question);
        EXPECT_EQ(applied.settings.automatic, c.automatic);
        EXPECT_EQ(applied.settings.runAfter, c.runAfter);
    }
}

TEST(ConfigurationString, InstallerOptionsReachTheStubInTheSeventhField)
{
    // The expected options show that temporary brings kRunAndWait with it even when wait is false.
    // wait alone gives only kRunAndWait, and neither gives 0.
    struct Case {
        bool temporary, wait, automatic;
        int options;
    } cases[] = {
        {true, false, true, kRunInPrivateFolder | kRunAndWait},
        {true, true, false, kRunInPrivateFolder | kRunAndWait},
        {false, true, true, kRunAndWait},
        {false, false, true, 0},
    };
    for (const Case& c : cases) {
        ConfigurationFields fields;
        fields.automatic = c.automatic;
        fields.commandGiven = true;
        fields.command = "setup.exe /q";
        // A question is given only when the run is not automatic, because a command needs one or
        // the other to be accepted.
        fields.questionGiven = !c.automatic;
        fields.question = "Installer ?";
        fields.temporary = c.temporary;
        fields.wait = c.wait;
        std::string text;
        std::string error;
        ASSERT_TRUE(BuildConfigurationString(fields, text, error)) << error;
        const Applied applied = ApplyLikeTheStub(text);
        EXPECT_EQ(applied.settings.runOptions, c.options) << text;
        EXPECT_EQ(applied.settings.runAfter, 1) << text;
        EXPECT_STREQ(applied.settings.command, "setup.exe /q") << text;
    }
    // Without a program there is nothing to wait for.
    ConfigurationFields alone;
    // temporary with no command must be refused with a message pointing at --run.
    alone.temporary = true;
    std::string text;
    std::string error;
    EXPECT_FALSE(BuildConfigurationString(alone, text, error));
    EXPECT_NE(error.find("--temp needs --run"), std::string::npos) << error;
}

TEST(ConfigurationString, RefusesWhatTheStubWouldMisread)
{
    struct Case {
        const char* what;
        // set is a plain function pointer, so every lambda below must capture nothing.
        void (*set)(ConfigurationFields&);
        const char* errorMentions;
    };
    const Case cases[] = {
        {"empty destination", [](ConfigurationFields& f) { f.destinationGiven = true; }, "--dest"},
        {"empty title", [](ConfigurationFields& f) { f.titleGiven = true; }, "--title"},
        {"empty about", [](ConfigurationFields& f) { f.aboutGiven = true; }, "--about"},
        {"empty command",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.questionGiven = true;
             f.question = "Go?";
         },
         "--run"},
        {"empty question",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.command = "a.exe";
             f.questionGiven = true;
         },
         "--question"},
        {"separator in a field",
         [](ConfigurationFields& f) {
             f.titleGiven = true;
             f.title = "a|b";
         },
         "'|'"},
        {"question without a command",
         [](ConfigurationFields& f) {
             f.questionGiven = true;
             f.question = "Go?";
         },
         "--run"},
        {"command without question or automatic mode",
         [](ConfigurationFields& f) {
             // A command with neither a question nor automatic mode is refused, and the error
             // points at --question.
             f.commandGiven = true;
             f.command = "a.exe";
         },
         "--question"},
        // Issue 27: the stub starts no program outside the destination, and
        // mrvpack writes no configuration that names one.
        {"--run that climbs out",
         [](ConfigurationFields& f) {
             // Each --run case below is automatic with a nonempty command, so only the path check
             // can refuse it. The cases are a leading "..", a ".." after a folder written with
             // forward slashes, a ".." in a later space-separated word, a ".." inside quotes, a
             // leading backslash, a drive prefix, and a double-slash share name.
             f.commandGiven = true;
             f.automatic = true;
             f.command = "..\\x.exe";
         },
         "outside the destination"},
        {"--run that climbs out after a folder, with slashes",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.automatic = true;
             f.command = "sub/../../outside/prog /q";
         },
         "outside the destination"},
        {"--run that climbs out in a later word",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.automatic = true;
             f.command = "Mon outil\\..\\..\\x.exe";
         },
         "outside the destination"},
        {"--run quoted",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.automatic = true;
             f.command = "\"..\\windows\\system32\\cmd.exe\" /c x";
         },
         "outside the destination"},
        {"--run rooted",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.automatic = true;
             f.command = "\\windows\\x.exe";
         },
         "outside the destination"},
        {"--run on a drive",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.automatic = true;
             f.command = "C:x.exe";
         },
         "outside the destination"},
        {"--run on a share",
         [](ConfigurationFields& f) {
             f.commandGiven = true;
             f.automatic = true;
             f.command = "//server/share/x.exe";
         },
         "outside the destination"},
        {"title longer than the stub's 127 characters",
         [](ConfigurationFields& f) {
             f.titleGiven = true;
             // 128 characters is one more than the stub's title holds.
             f.title = std::string(128, 't');
         },
         "longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigurationFields fields;
        c.set(fields);
        std::string text;
        std::string error;
        EXPECT_FALSE(BuildConfigurationString(fields, text, error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
}

TEST(PackArguments, ReadsOptionsAndRefusesBadOnes)
{
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* errorMentions;
    };
    // -o, -M and -j have allowed ranges, and -v and --block sizes take suffixes, so 64k is 65536.
    // --block refuses both 1k and 5g. --title cannot be combined with -c, and a comment beginning
    // "@@" is refused. Long options also take "=value", and "--" ends the options so that "-x" and
    // "--auto" after it are read as inputs.
    const Case cases[] = {
        {{"a.mrv", "dir"}, true, ""},
        {{"-m0", "-v", "64k", "--sfx=stub.exe", "a.exe", "d1", "d2"}, true, ""},
        {{"-o", "17", "a.mrv", "dir"}, false, "order"},
        {{"-o", "1", "a.mrv", "dir"}, false, "order"},
        {{"-M", "257", "a.mrv", "dir"}, false, "memory"},
        {{"-v", "12q", "a.mrv", "dir"}, false, "volume"},
        {{"a.mrv"}, false, "nothing"},
        {{"--title", "T", "-c", "x", "a.mrv", "dir"}, false, "comment"},
        {{"-c", "@@yes|a|b|c", "a.mrv", "dir"}, false, "@@"},
        {{"--bogus", "a.mrv", "dir"}, false, "--bogus"},
        {{"--auto", "--run", "x.exe", "--temp", "--wait", "a.exe", "dir"}, true, ""},
        {{"-j", "4", "--block", "1m", "--keep-order", "a.mrv", "dir"}, true, ""},
        {{"-j", "0", "a.mrv", "dir"}, false, "jobs"},
        {{"-j", "2x", "a.mrv", "dir"}, false, "jobs"},
        {{"--block", "1k", "a.mrv", "dir"}, false, "block"},
        {{"--block", "5g", "a.mrv", "dir"}, false, "block"},
        // Values after "=" in long options, and "--".
        {{"--codepage=utf-8", "--title=T", "--exclude=*.tmp", "a.exe", "dir"}, true, ""},
        {{"--auto=1", "a.mrv", "dir"}, false, "--auto takes no value"},
        {{"--exclude=", "a.mrv", "dir"}, false, "pattern"},
        {{"--order"}, false, "--order needs a value"},
        {{"a.mrv", "--", "-x", "--auto"}, true, ""},
    };
    for (const Case& c : cases) {
        // argv[0] is a program name, as in a real command line, and the options follow it.
        std::vector<char*> argv = {const_cast<char*>("mrvpack")};
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        PackOptions options;
        std::string error;
        bool ok = ParsePackArguments(static_cast<int>(argv.size()), argv.data(), options, error);
        // On a mismatch, the case's first argument and the error text identify which case failed.
        EXPECT_EQ(ok, c.ok) << c.args[0] << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
        }
    }
    // The second case's values.
    std::vector<char*> argv = {const_cast<char*>("mrvpack"),
                               const_cast<char*>("-m0"),
                               const_cast<char*>("-v"),
                               const_cast<char*>("64k"),
                               const_cast<char*>("--sfx=stub.exe"),
                               const_cast<char*>("a.exe"),
                               const_cast<char*>("d1"),
                               const_cast<char*>("d2")};
    PackOptions options;
    std::string error;
    ASSERT_TRUE(ParsePackArguments(static_cast<int>(argv.size()), argv.data(), options, error));
    EXPECT_EQ(options.method, 0);
    EXPECT_EQ(options.volumeSize, 65536u);
    EXPECT_TRUE(options.sfx);
    EXPECT_EQ(options.stubPath, "stub.exe");
    EXPECT_EQ(options.output, "a.exe");
    EXPECT_EQ(options.inputs.size(), 2u);
}

} // namespace
