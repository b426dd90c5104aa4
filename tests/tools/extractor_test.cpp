// mrvx's commands over small archives made by the test writer.
// Faults caught: a name that climbs out of the destination written anyway;
// a stored absolute path written at its root without --absolute; the
// overwrite policy ignored (or a replace question waiting for a terminal that
// is not there); a CRC error, damaged data or a file that is no archive
// ending with success; a name too long to use passed over without a
// warning; a listing that hides a truncated archive; a test that writes
// files; a control character of a stored name or comment reaching the
// terminal as it is (an escape sequence retitles it or wipes a line), or its
// byte dropped; a message's own line break escaped like a name's; the
// archive's code page record ignored, or taking precedence over --codepage;
// a name that is not UTF-8 in a UTF-8 archive made a file of as it stands.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "report/string_ids.h"
#include "tools/console/progress_bar.h"

#include "tests/pathutil/test_folder.h"
#include "tests/support/recording_ui.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/entry_names.h"
#include "tools/mrvx/names_code_page.h"
#include "tools/writer/archive_writer.h"

namespace {

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::string Contents(const std::string& corePath)
{
    FILE* file = fopen(NativePath(corePath).c_str(), "rb");
    if (file == nullptr)
        return "(missing)";
    std::string text;
    int c;
    while ((c = fgetc(file)) != EOF)
        text += static_cast<char>(c);
    fclose(file);
    return text;
}

void Put(const std::string& corePath, const std::string& text)
{
    FILE* file = fopen(NativePath(corePath).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs(text.c_str(), file);
    fclose(file);
}

// One command run, as main() runs it, without a terminal.
struct CommandRun {
    TestFolder folder;
    std::string archive = folder.Path("a.mrv");
    std::string destination = folder.Path("out");
    ExtractOptions options;
    ProgressBar bar{false};
    unsigned errors = 0;
    unsigned warnings = 0;

    int Go(Command command)
    {
        options.command = command;
        options.quiet = true;
        // The reader ends a run in the archive's folder; staying there would
        // keep Windows from removing the test folder.
        std::error_code ignored;
        std::filesystem::path cwd = std::filesystem::current_path(ignored);
        ConsoleUi ui(bar, options, false);
        int code = ExitFatal;
        if (command == Command::List)
            code = ListArchive(options, archive, ui);
        else if (command == Command::Test)
            code = TestArchive(options, archive, ui, bar);
        else
            code = ExtractArchive(options, archive, destination, ui, bar);
        std::filesystem::current_path(cwd, ignored);
        errors = ui.errors;
        warnings = ui.warnings;
        return code;
    }
};

TEST(Extractor, NeverWritesOutsideTheDestination)
{
    CommandRun run;
    ASSERT_TRUE(run.folder.Made());
    ArchiveWriter writer;
    writer.Add(StoredEntry("..\\escaped.txt", Text("out of bounds")));
    writer.Add(StoredEntry("sub\\..\\..\\escaped2.txt", Text("out of bounds")));
    writer.Add(StoredEntry("\\rooted\\kept.txt", Text("rooted")));
    writer.Add(StoredEntry("fine.txt", Text("fine")));
    ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));

    EXPECT_EQ(run.Go(Command::Extract), ExitWarning);
    EXPECT_EQ(run.warnings, 2u);
    EXPECT_EQ(Contents(run.folder.Path("escaped.txt")), "(missing)");
    EXPECT_EQ(Contents(run.folder.Path("escaped2.txt")), "(missing)");
    // Without --absolute a rooted name lands under the destination.
    EXPECT_EQ(Contents(run.destination + "\\rooted\\kept.txt"), "rooted");
    EXPECT_EQ(Contents(run.destination + "\\fine.txt"), "fine");
}

TEST(Extractor, OverwritePolicies)
{
    struct Case {
        OverwritePolicy policy;
        const char* expected;
        int code;
    };
    const Case cases[] = {
        {OverwritePolicy::Always, "new", ExitOk},
        {OverwritePolicy::Never, "old", ExitOk},
        // No terminal to ask on: kept, and said so.
        {OverwritePolicy::Ask, "old", ExitWarning},
    };
    for (const Case& c : cases) {
        CommandRun run;
        ASSERT_TRUE(run.folder.Made());
        ArchiveWriter writer;
        writer.Add(StoredEntry("f.txt", Text("new")));
        writer.Add(StoredEntry("g.txt", Text("other")));
        ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));
        std::filesystem::create_directories(NativePath(run.destination));
        Put(run.destination + "\\f.txt", "old");
        run.options.overwrite = c.policy;
        EXPECT_EQ(run.Go(Command::Extract), c.code) << static_cast<int>(c.policy);
        EXPECT_EQ(Contents(run.destination + "\\f.txt"), c.expected);
        EXPECT_EQ(Contents(run.destination + "\\g.txt"), "other");
    }
}

TEST(Extractor, DamageAndNonArchivesFailInEveryCommand)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        int list, test, extract;
    };
    const Case cases[] = {
        {"intact, compressed and continued",
         [](const std::string& path) {
             ArchiveWriter writer;
             writer.mainHeader.archiveFlags = 0x40;
             writer.Add(CompressedEntry("a.txt", Text(std::string(5000, 'a') + "end"), 4, 1));
             writer.Add(CompressedEntry("b.txt", Text("more text and more"), 1, 1));
             writer.Add(DirectoryEntry("dir"));
             writer.WriteFile(path);
         },
         ExitOk, ExitOk, ExitOk},
        {"wrong CRC",
         [](const std::string& path) {
             ArchiveWriter writer;
             WriterEntry entry = StoredEntry("a.txt", Text("data"));
             entry.useCrc = true;
             entry.crc = 1234;
             writer.Add(entry);
             writer.WriteFile(path);
         },
         ExitOk, ExitFatal, ExitFatal},
        {"compressed data cut short",
         [](const std::string& path) {
             ArchiveWriter writer;
             WriterEntry entry = CompressedEntry("a.txt", Text(std::string(3000, 'x')), 6, 1);
             writer.writeEndRecord = false;
             writer.Add(entry);
             Bytes bytes;
             writer.Build(bytes);
             bytes.resize(bytes.size() - 6);
             FILE* file = fopen(path.c_str(), "wb");
             fwrite(bytes.data(), 1, bytes.size(), file);
             fclose(file);
         },
         ExitFatal, ExitFatal, ExitFatal},
        {"a name too long to use: a file is missing, the rest is done",
         [](const std::string& path) {
             ArchiveWriter writer;
             writer.Add(StoredEntry(std::string(300, 'n'), Text("lost")));
             writer.Add(StoredEntry("b.txt", Text("kept")));
             writer.WriteFile(path);
         },
         ExitOk, ExitWarning, ExitWarning},
        {"no archive at all",
         [](const std::string& path) {
             FILE* file = fopen(path.c_str(), "wb");
             fputs("just some text, no signature", file);
             fclose(file);
         },
         ExitFatal, ExitFatal, ExitFatal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRun run;
        ASSERT_TRUE(run.folder.Made());
        c.make(NativePath(run.archive));
        EXPECT_EQ(run.Go(Command::List), c.list);
        EXPECT_EQ(run.Go(Command::Test), c.test);
        // The test wrote nothing.
        EXPECT_FALSE(std::filesystem::exists(NativePath(run.destination)));
        EXPECT_EQ(run.Go(Command::Extract), c.extract);
    }
}

// The bytes a terminal would obey, other than the line ends of the output's
// own lines (and, for the progress line, its carriage returns).
std::string RawControls(const std::string& output, bool progressLine = false)
{
    std::string found;
    for (char c : output) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n' || (progressLine && c == '\r'))
            continue;
        if (byte < 0x20 || byte == 0x7F)
            found += "x" + std::to_string(byte) + " ";
    }
    return found;
}

struct Captured {
    int code;
    std::string out;
    std::string err;
};

Captured Capture(CommandRun& run, Command command)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = run.Go(command);
    fflush(stdout);
    fflush(stderr);
    Captured result{code, "", ""};
    result.out = testing::internal::GetCapturedStdout();
    result.err = testing::internal::GetCapturedStderr();
    return result;
}

// A compressed entry whose stored size holds bytes after its coded stream:
// the header frames the entry, so the next header is where the stored size
// says, for every command and across volumes. More than a 32 KiB chunk of
// them, so that the decoder is done before it reads the last.
TEST(Extractor, BytesAfterTheCodedStreamArePassedOverByEveryCommand)
{
    struct Case {
        const char* what;
        std::vector<VolumeCut> cuts; // none: one file
    };
    const Case cases[] = {
        {"one file", {}},
        // The decoder's one chunk ends in the second volume; the rest of the
        // entry goes on into the third.
        {"three volumes", {{0, 20000}, {0, 36000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRun run;
        ASSERT_TRUE(run.folder.Made());
        ArchiveWriter writer;
        WriterEntry framed = CompressedEntry("framed.txt", Text(std::string(3000, 'f')), 6, 1);
        framed.storedTail = Bytes(40000, 0x5A);
        writer.Add(framed);
        writer.Add(StoredEntry("after.txt", Text("after")));
        std::vector<Bytes> volumes(1);
        ASSERT_TRUE(c.cuts.empty() ? writer.Build(volumes[0])
                                   : writer.BuildVolumesAt(c.cuts, volumes));
        std::vector<std::string> paths = VolumePaths(run.archive, volumes.size());
        ASSERT_EQ(paths.size(), volumes.size());
        for (size_t i = 0; i < volumes.size(); ++i) {
            FILE* file = fopen(NativePath(paths[i]).c_str(), "wb");
            ASSERT_NE(file, nullptr);
            fwrite(volumes[i].data(), 1, volumes[i].size(), file);
            fclose(file);
        }

        Captured list = Capture(run, Command::List);
        EXPECT_EQ(list.code, ExitOk) << list.err;
        Captured test = Capture(run, Command::Test);
        EXPECT_EQ(test.code, ExitOk) << test.err;
        EXPECT_EQ(test.err, "");
        Captured extract = Capture(run, Command::Extract);
        EXPECT_EQ(extract.code, ExitOk) << extract.err;
        EXPECT_EQ(extract.err, "");
        EXPECT_EQ(Contents(run.destination + "\\framed.txt"), std::string(3000, 'f'));
        EXPECT_EQ(Contents(run.destination + "\\after.txt"), "after");
    }
}

// A prompt whose answer the end of the input cut (Ctrl+D, with or without a
// letter typed) gets no Enter echoed: the message that follows must still
// start a line of its own, not go on after the prompt.
TEST(Extractor, AMessageAfterAPromptCutByTheEndOfInputStartsItsOwnLine)
{
    struct Case {
        const char* input;
        bool replaceQuestion; // else the prompt for a missing volume
    };
    const Case cases[] = {{"", true}, {"y", true}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.replaceQuestion ? "replace, " : "volume, ") + "input \"" +
                     c.input + "\"");
        TestFolder folder;
        ASSERT_TRUE(folder.Made());
        const std::string input = NativePath(folder.Path("input.txt"));
        FILE* file = fopen(input.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fputs(c.input, file);
        fclose(file);
        ASSERT_NE(freopen(input.c_str(), "rb", stdin), nullptr);
        ExtractOptions options;
        ProgressBar bar(false);
        ConsoleUi ui(bar, options, true);
        testing::internal::CaptureStderr();
        if (c.replaceQuestion) {
            ui.AskReplace(nullptr, "a.txt");
        } else {
            Message prompt = {0, 83, "a-000.mrv", 2};
            ui.AskOkCancel(nullptr, prompt, IdQuestionTitle);
        }
        ui.Error("damaged header");
        fflush(stderr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(": \nmrvx: error: damaged header\n"), std::string::npos) << err;
    }
}

TEST(Extractor, ControlCharactersAreShownEscapedInEveryCommand)
{
    struct Case {
        const char* stored; // in code page 1252
        const char* local;  // the name the file is made under
        const char* shown;
    };
    const Case cases[] = {
        {"esc\x1b]0;pwned\x07.txt", "esc\x1b]0;pwned\x07.txt", "esc\\x1b]0;pwned\\x07.txt"},
        {"cr\rhidden.txt", "cr\rhidden.txt", "cr\\rhidden.txt"},
        {"nl\nfake.txt", "nl\nfake.txt", "nl\\nfake.txt"},
        {"tab\t.txt", "tab\t.txt", "tab\\t.txt"},
        {"del\x7f\x01.txt", "del\x7f\x01.txt", "del\\x7f\\x01.txt"},
#ifndef _WIN32
        // CP1252's 0x9B is a character (a single right angle quote), not the
        // C1 control CSI; its 0x81 is none at all and is escaped.
        {"\xe9t\xe9\x9b\x1b.txt", "\xc3\xa9t\xc3\xa9\xe2\x80\xba\x1b.txt",
         "\xc3\xa9t\xc3\xa9\xe2\x80\xba\\x1b.txt"},
        {"caf\xe9\x81.txt", "caf\xc3\xa9%81.txt", "caf\xc3\xa9%81.txt"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CommandRun run;
        ASSERT_TRUE(run.folder.Made());
        ArchiveWriter writer;
        // A wrong CRC, so that t and x name the entry in a message too.
        WriterEntry entry = StoredEntry(c.stored, Text("data"));
        entry.useCrc = true;
        entry.crc = 1234;
        writer.Add(entry);
        ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));

        Captured list = Capture(run, Command::List);
        EXPECT_EQ(list.code, ExitOk);
        EXPECT_NE(list.out.find(std::string(" ") + c.shown + "\n"), std::string::npos) << list.out;
        EXPECT_EQ(RawControls(list.out + list.err), "");

        Captured test = Capture(run, Command::Test);
        EXPECT_EQ(test.code, ExitFatal);
        EXPECT_NE(test.err.find(std::string(c.shown) + ": CRC error"), std::string::npos)
            << test.err;
        EXPECT_EQ(RawControls(test.out + test.err), "");

        Captured extract = Capture(run, Command::Extract);
        // No Windows name holds a control character 0x01-0x1F: such an
        // entry is refused on every system, with a warning that names it
        // escaped, and the run goes on (exit code 1). DEL (0x7F) and the
        // others are characters like any other.
        bool control = false;
        for (const char* p = c.local; *p != '\0'; ++p)
            control = control || static_cast<unsigned char>(*p) < 0x20;
        if (control) {
            EXPECT_EQ(extract.code, ExitWarning);
            EXPECT_NE(extract.err.find(std::string(c.shown) + " names a device"), std::string::npos)
                << extract.err;
            EXPECT_EQ(Contents(run.destination + "\\" + c.local), "(missing)");
        } else {
            EXPECT_EQ(extract.code, ExitFatal);
            EXPECT_NE(extract.err.find(std::string(c.shown) + ": CRC error"), std::string::npos)
                << extract.err;
            // Shown escaped, written under the local name of its characters.
            EXPECT_EQ(Contents(run.destination + "\\" + c.local), "data");
        }
        EXPECT_EQ(RawControls(extract.out + extract.err), "");

        ProgressBar bar(true);
        testing::internal::CaptureStderr();
        bar.SetItem(c.local);
        bar.Clear();
        fflush(stderr);
        std::string line = testing::internal::GetCapturedStderr();
        EXPECT_NE(line.find(c.shown), std::string::npos) << line;
        EXPECT_EQ(RawControls(line, true), "");
    }
}

TEST(Extractor, ACommentsControlsAreEscapedAndAMessagesOwnLineBreakIsASpace)
{
    CommandRun run;
    ASSERT_TRUE(run.folder.Made());
    ArchiveWriter writer;
    writer.mainHeader.comment = "line 1\r\nline 2\x1b[2J\x1b]0;title\x07";
    // A file where the archive's folder of that name was just made: "cannot
    // create the file", whose format breaks its line after the name (CP1252
    // in the archive, UTF-8 on POSIX). DEL is a character Windows names may
    // hold, shown escaped.
    std::string name = "\xe9t\xe9\x7f" + std::string(50, 'n');
    WriterEntry folder = StoredEntry(name, Bytes());
    folder.attributes = 0x10;
    writer.Add(folder);
    writer.Add(StoredEntry(name, Text("data")));
    ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));

    Captured list = Capture(run, Command::List);
    EXPECT_NE(list.out.find("Comment: line 1\\r\\nline 2\\x1b[2J\\x1b]0;title\\x07\n"),
              std::string::npos)
        << list.out;
    EXPECT_EQ(RawControls(list.out + list.err), "");

    run.options.overwrite = OverwritePolicy::Always;
    Captured extract = Capture(run, Command::Extract);
    EXPECT_EQ(extract.code, ExitFatal);
#ifdef _WIN32
    const std::string e = "\xe9"; // the console shows the ANSI code page's bytes
#else
    const std::string e = "\xc3\xa9";
#endif
    std::string shown = e + "t" + e + "\\x7f" + std::string(50, 'n');
    EXPECT_NE(extract.err.find("mrvx: error: cannot create the file " + shown +
                               " in the destination folder. Check that"),
              std::string::npos)
        << extract.err;
    EXPECT_EQ(RawControls(extract.out + extract.err), "");
}

#ifndef _WIN32
TEST(Extractor, NamesAreConvertedBeforeTheyArePlaced)
{
    // CP932: 表 is 0x95 0x5C, and 0x85 0x5C is no character. A name placed
    // before its conversion, or an escape that leaves a trail 0x5C to be a
    // separator, makes folders of them.
    CommandRun run;
    ASSERT_TRUE(run.folder.Made());
    ArchiveWriter writer;
    writer.Add(StoredEntry("\x95\x5c\\\x95\x5c.txt", Text("hyo")));
    writer.Add(StoredEntry("\x85\x5cx.txt", Text("escaped")));
    // 100 two-byte characters: 300 bytes in UTF-8, more than a path holds.
    writer.Add(StoredEntry(std::string(200, '\x82') + "\xa0", Text("long")));
    writer.Add(StoredEntry("last.txt", Text("last")));
    ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));

    UseArchiveCodePage(932);
    Captured list = Capture(run, Command::List);
    Captured extract = Capture(run, Command::Extract);
    UseArchiveCodePage(1252);

    EXPECT_NE(list.out.find(" \xe8\xa1\xa8\\\xe8\xa1\xa8.txt\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find(" %85%5Cx.txt\n"), std::string::npos) << list.out;
    // Passed over with a warning; the others are whole.
    EXPECT_EQ(extract.code, ExitWarning) << extract.err;
    EXPECT_NE(extract.err.find("name too long"), std::string::npos) << extract.err;
    EXPECT_EQ(Contents(run.destination + "\\\xe8\xa1\xa8\\\xe8\xa1\xa8.txt"), "hyo");
    EXPECT_EQ(Contents(run.destination + "\\%85%5Cx.txt"), "escaped");
    EXPECT_EQ(Contents(run.destination + "\\last.txt"), "last");
    EXPECT_EQ(Contents(run.destination + "\\%85\\x.txt"), "(missing)");
}
#endif

// The code page a run reads names in: --codepage, else the record, else the
// legacy one (1252 here, and under Wine's default prefix).
TEST(Extractor, NamesCodePageComesFromTheOptionTheRecordOrTheDefault)
{
    struct Case {
        const char* what;
        uint16_t recorded; // 0: no record
        bool archive;      // false: a file that is no archive
        unsigned given;
        unsigned expected;
    } cases[] = {
        {"recorded 1251", 1251, true, 0, 1251},      {"recorded UTF-8", 65001, true, 0, 65001},
        {"the option wins", 1251, true, 1252, 1252}, {"no record", 0, true, 0, 1252},
        {"no archive", 0, false, 0, 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRun run;
        ASSERT_TRUE(run.folder.Made());
        if (c.archive) {
            ArchiveWriter writer;
            writer.mainHeader.codePage = c.recorded;
            writer.Add(StoredEntry("a.txt", Text("a")));
            ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));
        } else {
            Put(run.archive, "not an archive");
        }
        EXPECT_EQ(NamesCodePage(c.given, run.archive), c.expected);
    }
}

#ifndef _WIN32
TEST(Extractor, AUtf8ArchivesNameThatIsNotUtf8IsEscaped)
{
    CommandRun run;
    ASSERT_TRUE(run.folder.Made());
    ArchiveWriter writer;
    writer.mainHeader.codePage = 65001;
    // テスト\Ж😀.txt, then a 1252 "é" and a lead byte before a separator.
    writer.Add(StoredEntry("\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\\\xd0\x96\xf0\x9f\x98\x80.txt",
                           Text("good")));
    writer.Add(StoredEntry("caf\xe9\\\xe6\\x.txt", Text("odd")));
    ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));

    UseArchiveCodePage(NamesCodePage(0, run.archive));
    Captured list = Capture(run, Command::List);
    Captured extract = Capture(run, Command::Extract);
    UseArchiveCodePage(1252);

    EXPECT_NE(
        list.out.find(" \xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\\\xd0\x96\xf0\x9f\x98\x80.txt\n"),
        std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find(" caf%E9\\%E6\\x.txt\n"), std::string::npos) << list.out;
    EXPECT_EQ(extract.code, ExitOk) << extract.err;
    EXPECT_EQ(Contents(run.destination +
                       "\\\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\\\xd0\x96\xf0\x9f\x98\x80.txt"),
              "good");
    EXPECT_EQ(Contents(run.destination + "\\caf%E9\\%E6\\x.txt"), "odd");
}
#endif

} // namespace

namespace {

// The archive of one way a run can end, written as `path` (core form) with
// what its destination holds before (`destination`, core form, made).
using MakeEnding = void (*)(const std::string& path, const std::string& destination);

void AddTwoFiles(ArchiveWriter& writer)
{
    writer.Add(StoredEntry("a.txt", Text("a")));
    writer.Add(StoredEntry("b.txt", Text("b")));
}

void WriteTwoFiles(const std::string& path)
{
    ArchiveWriter writer;
    AddTwoFiles(writer);
    writer.WriteFile(NativePath(path));
}

// `name` first, then the two plain files: a refused name must not stop them.
void NameThenTwoFiles(const std::string& path, const std::string& name)
{
    ArchiveWriter writer;
    writer.Add(StoredEntry(name, Text("x")));
    writer.Add(StoredEntry("a.txt", Text("a")));
    writer.Add(StoredEntry("b.txt", Text("b")));
    writer.WriteFile(NativePath(path));
}

} // namespace

// Issue 27: every way an extraction can end, and the exit code docs/tools.md
// gives it. A name that cannot be used (a character no Windows name holds, a
// device, a joined path of 260 bytes or more, a drive where there is none) is
// passed over with a warning and the run goes on: exit code 1 and the later
// files extracted. A run cut short is 2, whatever it warned of on the way.
TEST(Extractor, ExitCodesOfEveryWayARunCanEnd)
{
    struct Case {
        const char* what;
        MakeEnding make;
        int code;
        bool laterExtracted; // a.txt and b.txt
        const char* says;    // in stderr, or ""
    };
    const Case cases[] = {
        {"clean", [](const std::string& path, const std::string&) { WriteTwoFiles(path); }, ExitOk,
         true, ""},
        {"name that climbs out",
         [](const std::string& path, const std::string&) { NameThenTwoFiles(path, "..\\x.txt"); },
         ExitWarning, true, "outside the destination"},
        {"'*' in a name",
         [](const std::string& path, const std::string&) { NameThenTwoFiles(path, "a*b.txt"); },
         ExitWarning, true, "a*b.txt names a device"},
        {"'?', '<', '>', '|' and '\"' in a name",
         [](const std::string& path, const std::string&) {
             NameThenTwoFiles(path, "dir\\q?<>|\".txt");
         },
         ExitWarning, true, "names a device"},
        {"a control character in a name",
         [](const std::string& path, const std::string&) { NameThenTwoFiles(path, "c\x01.txt"); },
         ExitWarning, true, "c\\x01.txt names a device"},
        {"COM0",
         [](const std::string& path, const std::string&) { NameThenTwoFiles(path, "COM0.txt"); },
         ExitWarning, true, "COM0.txt names a device"},
        {"LPT0",
         [](const std::string& path, const std::string&) { NameThenTwoFiles(path, "lpt0"); },
         ExitWarning, true, "lpt0 names a device"},
        // CP1252's superscript one: UTF-8 once converted, a device all the same.
        {"COM with a superscript digit",
         [](const std::string& path, const std::string&) {
             NameThenTwoFiles(path, "sub\\COM\xb9.log");
         },
         ExitWarning, true, "names a device"},
        {"LPT with a superscript digit",
         [](const std::string& path, const std::string&) { NameThenTwoFiles(path, "LPT\xb3"); },
         ExitWarning, true, "names a device"},
        {"joined path of 260 bytes",
         [](const std::string& path, const std::string&) {
             NameThenTwoFiles(path, std::string(100, 'd') + "\\" + std::string(150, 'f'));
         },
         ExitWarning, true, "name too long, entry passed over"},
        {"existing file kept (no terminal to ask on)",
         [](const std::string& path, const std::string& destination) {
             WriteTwoFiles(path);
             Put(destination + "\\a.txt", "a");
         },
         ExitWarning, true, "exists and is kept"},
        {"folder entry over an existing file",
         [](const std::string& path, const std::string& destination) {
             ArchiveWriter writer;
             AddTwoFiles(writer);
             writer.Add(DirectoryEntry("plan", 0x11));
             writer.WriteFile(NativePath(path));
             Put(destination + "\\plan", "mine");
         },
         ExitWarning, true, "is an existing file"},
        {"CRC mismatch",
         [](const std::string& path, const std::string&) {
             ArchiveWriter writer;
             WriterEntry entry = StoredEntry("z.txt", Text("data"));
             entry.useCrc = true;
             entry.crc = 1234;
             writer.Add(entry);
             writer.Add(StoredEntry("a.txt", Text("a")));
             writer.Add(StoredEntry("b.txt", Text("b")));
             writer.WriteFile(NativePath(path));
         },
         ExitFatal, false, "CRC error"},
        {"truncated archive",
         [](const std::string& path, const std::string&) {
             ArchiveWriter writer;
             AddTwoFiles(writer);
             writer.Add(StoredEntry("big.bin", Text(std::string(100000, 'q'))));
             Bytes bytes;
             writer.Build(bytes);
             bytes.resize(bytes.size() - 50000);
             FILE* file = fopen(NativePath(path).c_str(), "wb");
             fwrite(bytes.data(), 1, bytes.size(), file);
             fclose(file);
         },
         ExitFatal, true, "big.bin: CRC error"},
        {"volume missing",
         [](const std::string& path, const std::string&) {
             ArchiveWriter writer;
             writer.Add(StoredEntry("split.bin", Text(std::string(100000, 's'))));
             writer.Add(StoredEntry("a.txt", Text("a")));
             writer.Add(StoredEntry("b.txt", Text("b")));
             std::vector<Bytes> volumes;
             writer.BuildVolumesAt({{0, 10000}}, volumes);
             std::vector<std::string> paths = VolumePaths(NativePath(path), volumes.size());
             FILE* file = fopen(paths[0].c_str(), "wb");
             fwrite(volumes[0].data(), 1, volumes[0].size(), file);
             fclose(file);
         },
         ExitFatal, false, "provide volume"},
        {"not an archive",
         [](const std::string& path, const std::string&) { Put(path, std::string(5000, 'x')); },
         ExitFatal, false, "cannot go on reading the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandRun run;
        ASSERT_TRUE(run.folder.Made());
        std::filesystem::create_directories(NativePath(run.destination));
        c.make(run.archive, run.destination);
        Captured extract = Capture(run, Command::Extract);
        EXPECT_EQ(extract.code, c.code) << extract.err;
        if (c.says[0] != '\0')
            EXPECT_NE(extract.err.find(c.says), std::string::npos) << extract.err;
        else
            EXPECT_EQ(extract.err, "");
        EXPECT_EQ(Contents(run.destination + "\\a.txt") == "a" &&
                      Contents(run.destination + "\\b.txt") == "b",
                  c.laterExtracted);
    }
}

// Issue 27: a folder entry named like an existing file leaves it as it was
// (mrvx set its mode to 0444), and one named like an existing folder leaves
// that folder's mode alone.
TEST(Extractor, FolderEntriesLeaveTheUsersFilesAlone)
{
    CommandRun run;
    ASSERT_TRUE(run.folder.Made());
    std::filesystem::create_directories(NativePath(run.destination + "\\mine"));
    Put(run.destination + "\\plan", "mine");
    ArchiveWriter writer;
    writer.Add(DirectoryEntry("plan", 0x11));
    writer.Add(DirectoryEntry("mine", 0x11));
    writer.Add(StoredEntry("a.txt", Text("a")));
    ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));
    const auto before =
        std::filesystem::status(NativePath(run.destination + "\\plan")).permissions();
    const auto folderBefore =
        std::filesystem::status(NativePath(run.destination + "\\mine")).permissions();
    EXPECT_EQ(run.Go(Command::Extract), ExitWarning);
    EXPECT_EQ(Contents(run.destination + "\\plan"), "mine");
    EXPECT_EQ(std::filesystem::status(NativePath(run.destination + "\\plan")).permissions(),
              before);
    EXPECT_EQ(std::filesystem::status(NativePath(run.destination + "\\mine")).permissions(),
              folderBefore);
    EXPECT_EQ(Contents(run.destination + "\\a.txt"), "a");
}

#ifndef _WIN32
// Issue 27: with --absolute, a stored path with a drive letter goes neither
// to a folder "C:" under the current folder nor under the destination on a
// system without drives: it is refused, and the run goes on.
TEST(Extractor, DriveLettersAreRefusedWhereThereAreNoDrives)
{
    CommandRun run;
    ASSERT_TRUE(run.folder.Made());
    ArchiveWriter writer;
    writer.Add(StoredEntry("C:\\dir\\x.txt", Text("x")));
    writer.Add(StoredEntry("a.txt", Text("a")));
    ASSERT_TRUE(writer.WriteFile(NativePath(run.archive)));
    run.options.absolutePaths = true;
    std::error_code ignored;
    const std::filesystem::path cwd = std::filesystem::current_path(ignored);
    std::filesystem::current_path(NativePath(run.folder.Path()), ignored);
    Captured extract = Capture(run, Command::Extract);
    std::filesystem::current_path(cwd, ignored);
    EXPECT_EQ(extract.code, ExitWarning);
    EXPECT_NE(extract.err.find("C:\\dir\\x.txt names a drive, and this system has none"),
              std::string::npos)
        << extract.err;
    EXPECT_FALSE(std::filesystem::exists(NativePath(run.folder.Path("C:"))));
    EXPECT_FALSE(std::filesystem::exists(NativePath(run.destination + "\\C:")));
    EXPECT_FALSE(std::filesystem::exists(NativePath(run.destination + "\\dir")));
    EXPECT_EQ(Contents(run.destination + "\\a.txt"), "a");
    // Without --absolute it lands under the destination, as every stored
    // absolute path does.
    CommandRun plain;
    ASSERT_TRUE(plain.folder.Made());
    ASSERT_TRUE(writer.WriteFile(NativePath(plain.archive)));
    EXPECT_EQ(plain.Go(Command::Extract), ExitOk);
    EXPECT_EQ(Contents(plain.destination + "\\dir\\x.txt"), "x");
}
#endif
