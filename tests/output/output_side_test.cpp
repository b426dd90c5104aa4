// Faults caught: the stored-path question asked for relative names, asked
// more than once, or its answer not applied to later entries; the drive
// prefix cut from names that have none; climbing and drive-relative names let
// out of the destination; replace answers mapped to the wrong flags; a
// directory confirmed; a read-only file not replaceable; missing directories
// not created, or a failure to create one not reported; a missing destination
// that ends with a separator taken for existing; a folder entry that names
// the destination changing the user's folder.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>

#include "output/destination_guard.h"
#include "tests/archive/extraction_fixture.h"
#include "ui/portable/configuration.h"
#include "tests/output/file_facts.h"

namespace {

std::string WithoutRoot(std::string name)
{
    if (name.size() >= 2 && name[1] == ':')
        name.erase(0, 2);
    while (!name.empty() && name[0] == '\\')
        name.erase(0, 1);
    return name;
}

TEST(LeavesDestination, RelativeNamesStayInsideDrivesAndRootsAreLeftToTheQuestion)
{
    struct Case {
        const char* name;
        bool leaves;
    } cases[] = {
        {"a.txt", false},
        {"a\\b\\c.txt", false},
        {"a\\..\\b.txt", false},
        {"a\\b\\..\\..\\c.txt", false},
        {".\\a.txt", false},
        {"..", true},
        {"..\\a.txt", true},
        {"a\\..\\..\\b.txt", true},
        {"a/../../b.txt", true},
        {"a\\.. \\..\\b.txt", true},
        {"a\\...\\..\\..\\b.txt", true},
        {"..a\\b..\\c", false},
        // Found by fuzzing: ". " and "  " are trimmed to "." and nothing, so
        // they are no step down for the ".." after them to undo.
        {". \\.. \\x", true},
        {"a\\ . \\..\\..\\x", true},
        {"  \\..\\x", true},
        {"a\\ \\..\\x", false},
        {"C:a.txt", true},
        {"C:..\\a.txt", true},
        {"C:/a.txt", false}, // either slash after the drive makes it absolute
        {"a/b\\..\\..\\x.txt", false},
        {"a/b\\..\\..\\..\\x.txt", true},
        {"a/b/..\\../../x.txt", true},
        {"C:\\a\\..\\..\\b.txt", false},
        {"\\a\\b.txt", false},
        {"\\\\server\\share\\a.txt", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeavesDestination(c.name), c.leaves) << c.name;
}

TEST(StoredPathQuestion, AskedOnceForRootedNamesAndItsAnswerHolds)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "Yes" : "No");
        Extraction run;
        run.ui.yesNoAnswer = keep;
        const std::string absolute1 = run.folder.Path("abs\\a.txt");
        const std::string absolute2 = run.folder.Path("abs\\deep\\b.txt");
        ArchiveWriter writer;
        writer.Add(StoredEntry("rel.txt", TextBytes("r1")));
        writer.Add(StoredEntry("sub\\rel2.txt", TextBytes("r2")));
        writer.Add(StoredEntry(absolute1, TextBytes("a1")));
        writer.Add(StoredEntry(absolute2, TextBytes("a2")));
        writer.Add(StoredEntry("rel3.txt", TextBytes("r3")));
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        ASSERT_EQ(run.ui.questions.size(), 1u);
        EXPECT_EQ(run.ui.questions[0], "MARVOK|" + MessageText(84, ""));
        EXPECT_EQ(run.ui.questionOwners[0], run.display.window);

        Bytes out;
        for (const char* name : {"rel.txt", "sub\\rel2.txt", "rel3.txt"})
            EXPECT_TRUE(run.Exists(name)) << name;
        std::string where1 = keep ? absolute1 : run.Out(WithoutRoot(absolute1));
        std::string where2 = keep ? absolute2 : run.Out(WithoutRoot(absolute2));
        ASSERT_TRUE(ReadWholeFile(where1, out));
        EXPECT_EQ(out, TextBytes("a1"));
        ASSERT_TRUE(ReadWholeFile(where2, out));
        EXPECT_EQ(out, TextBytes("a2"));
        EXPECT_EQ(PlatformFileExists(run.Out(WithoutRoot(absolute1)).c_str()), !keep);
        EXPECT_EQ(PlatformFileExists(absolute1.c_str()), keep);
    }
}

TEST(StoredPathQuestion, NeverAskedForRelativeNames)
{
    Extraction run;
    ArchiveWriter writer;
    writer.Add(StoredEntry("a\\b\\c.txt", TextBytes("c")));
    writer.Add(StoredEntry("d.txt", TextBytes("d")));
    EXPECT_EQ(run.Run(writer), 1);
    EXPECT_TRUE(run.ui.questions.empty());
    EXPECT_TRUE(run.Exists("a\\b\\c.txt"));
}

TEST(ConfirmReplace, AnswersAndTheirFlags)
{
    struct Case {
        const char* what;
        std::deque<int> answers;
        int result;
        size_t questions;
        std::vector<bool> replaced; // per existing file 1..3
        bool fourthExtracted;       // a new file after them
    } cases[] = {
        {"Yes each time", {ReplaceYes, ReplaceYes, ReplaceYes}, 1, 3, {true, true, true}, true},
        {"All at the first", {ReplaceAll}, 1, 1, {true, true, true}, true},
        {"No, then Yes", {ReplaceNo, ReplaceYes, ReplaceYes}, 1, 3, {false, true, true}, true},
        {"Yes, then Cancel", {ReplaceYes, ReplaceCancel}, 0, 2, {true, false, false}, false},
        {"a box that could not be shown", {-1}, 0, 1, {false, false, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
        ArchiveWriter writer;
        for (int i = 1; i <= 3; ++i) {
            std::string name = std::to_string(i) + ".txt";
            ASSERT_TRUE(WriteWholeFile(run.Out(name), TextBytes("old")));
            writer.Add(StoredEntry(name, TextBytes("new")));
        }
        writer.Add(StoredEntry("4.txt", TextBytes("new")));
        run.ui.replaceAnswers = c.answers;
        EXPECT_EQ(run.Run(writer), c.result);
        EXPECT_TRUE(run.ui.messages.empty());
        ASSERT_EQ(run.ui.replaceQuestions.size(), c.questions);
        EXPECT_EQ(run.ui.replaceQuestions[0], run.Out("1.txt"));
        EXPECT_EQ(run.ui.replaceOwners[0], run.display.window);
        for (int i = 1; i <= 3; ++i) {
            Bytes out;
            ASSERT_TRUE(run.Extracted(std::to_string(i) + ".txt", out));
            EXPECT_EQ(out, TextBytes(c.replaced[i - 1] ? "new" : "old")) << i;
        }
        EXPECT_EQ(run.Exists("4.txt"), c.fourthExtracted);
    }
}

TEST(ConfirmReplace, ReadOnlyFileIsReplacedAndDirectoriesAreNeverConfirmed)
{
    Extraction run;
    ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
    ASSERT_NE(PlatformCreateDirectory(run.Out("dir").c_str()), DirectoryFailed);
    ASSERT_TRUE(WriteWholeFile(run.Out("ro.txt"), TextBytes("old")));
    ASSERT_TRUE(MakeReadOnly(run.Out("ro.txt")));
    ArchiveWriter writer;
    writer.Add(DirectoryEntry("dir"));
    writer.Add(StoredEntry("ro.txt", TextBytes("new")));
    EXPECT_EQ(run.Run(writer), 1);
    EXPECT_TRUE(run.ui.messages.empty());
    EXPECT_EQ(run.ui.replaceQuestions, std::vector<std::string>({run.Out("ro.txt")}));
    Bytes out;
    ASSERT_TRUE(run.Extracted("ro.txt", out));
    EXPECT_EQ(out, TextBytes("new"));
    EXPECT_EQ(FileAttributes(run.Out("ro.txt")) & 0x01, 0u);
}

TEST(OutputFiles, FailuresToCreateAreReportedAndEndTheRun)
{
    // A file where a directory must go blocks both the directory and the file.
    Extraction run;
    ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
    ASSERT_TRUE(WriteWholeFile(run.Out("blocker"), TextBytes("x")));
    ArchiveWriter writer;
    writer.Add(StoredEntry("blocker\\inner\\f.txt", TextBytes("f")));
    writer.Add(StoredEntry("next.txt", TextBytes("n")));
    EXPECT_EQ(run.Run(writer), 0);
    ASSERT_EQ(run.ui.messages.size(), 1u);
    EXPECT_EQ(run.ui.messages[0].kind, 1);
    EXPECT_EQ(run.ui.messages[0].text.rfind(MessageText(223, ""), 0), 0u)
        << run.ui.messages[0].text;
    EXPECT_FALSE(run.Exists("next.txt"));

    Extraction tooLong;
    std::string longName = std::string(120, 'd') + "\\" + std::string(130, 'f');
    ArchiveWriter writer2;
    writer2.Add(StoredEntry(longName, TextBytes("f")));
    writer2.Add(StoredEntry("after.txt", TextBytes("a")));
    // A joined path that does not fit is a name that cannot be used: passed
    // over with a warning, and the run goes on (issue 27).
    EXPECT_EQ(tooLong.Run(writer2), 0);
    EXPECT_EQ(tooLong.Boxes(), std::vector<std::string>({Box(2, 231, longName)}));
    EXPECT_TRUE(tooLong.Exists("after.txt"));
}

} // namespace

namespace {

// The temporary folder, as {TEMP} finds it, pointed into the test's own
// folder while the object lives (the test folders of later tests are made
// under the real one again).
class TemporaryFolderSetting {
public:
    explicit TemporaryFolderSetting(const std::string& corePath)
    {
#ifdef _WIN32
        for (const char* name : {"TMP", "TEMP"}) {
            char value[1024] = {};
            DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
            saved.push_back(length > 0 && length < sizeof value ? value : "");
            SetEnvironmentVariableA(name, corePath.c_str());
        }
#else
        const char* value = getenv("TMPDIR");
        saved.push_back(value != nullptr ? value : "");
        setenv("TMPDIR", NativePath(corePath).c_str(), 1);
#endif
    }
    ~TemporaryFolderSetting()
    {
#ifdef _WIN32
        SetEnvironmentVariableA("TMP", saved[0].empty() ? nullptr : saved[0].c_str());
        SetEnvironmentVariableA("TEMP", saved[1].empty() ? nullptr : saved[1].c_str());
#else
        if (saved[0].empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", saved[0].c_str(), 1);
#endif
    }

private:
    std::vector<std::string> saved;
};

} // namespace

TEST(MissingDestination, IsCreatedHoweverManySeparatorsEndIt)
{
    Extraction run;
    TemporaryFolderSetting temporary(run.folder.Path("tmp"));
    ASSERT_NE(PlatformCreateDirectory(run.folder.Path("tmp").c_str()), DirectoryFailed);
    struct Case {
        std::string configured; // the configuration's destination field
        std::string folder;     // where the files must land
    } cases[] = {
        {"{TEMP}setup\\", run.folder.Path("tmp\\setup")},
        {"{TEMP}setup2", run.folder.Path("tmp\\setup2")},
        {"{TEMP}setup3\\\\", run.folder.Path("tmp\\setup3")},
        {"{TEMP}deep\\er/", run.folder.Path("tmp\\deep\\er")},
        {run.folder.Path("absolute\\"), run.folder.Path("absolute")},
        {run.folder.Path("absolute2/"), run.folder.Path("absolute2")},
    };
    ArchiveWriter writer;
    writer.Add(StoredEntry("top.txt", TextBytes("top")));
    writer.Add(StoredEntry("sub\\inner.txt", TextBytes("inner")));
    ASSERT_TRUE(run.Write(writer));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        ASSERT_FALSE(PlatformFileExists(c.folder.c_str()));
        DialogSettings settings;
        char title[kTitleSize] = {};
        std::string comment = "@@yes|" + c.configured + "|title|about";
        ApplyConfiguration(settings, comment.c_str(), title);
        run.destination = settings.destination;
        run.ui.messages.clear();
        EXPECT_EQ(run.RunFile(), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        Bytes out;
        ASSERT_TRUE(ReadWholeFile(c.folder + "\\top.txt", out));
        EXPECT_EQ(out, TextBytes("top"));
        EXPECT_TRUE(ReadWholeFile(c.folder + "\\sub\\inner.txt", out));
    }
}

// Issue 27: a folder entry gives its attributes only to the folder it made,
// never to a folder that was there; a folder entry whose path is an existing file is refused with a
// warning, the file untouched (it used to become read-only, and mrvx set
// its mode to 0444), and the run goes on.
TEST(DirectoryEntries, ChangeOnlyFoldersOfTheirOwnRun)
{
    Extraction run;
    ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
    ASSERT_TRUE(WriteWholeFile(run.Out("fichier"), TextBytes("ancien")));
    ASSERT_NE(PlatformCreateDirectory(run.Out("existant").c_str()), DirectoryFailed);
    ArchiveWriter writer;
    writer.Add(DirectoryEntry("fichier", 0x10 | 0x01 | 0x02 | 0x04));
    writer.Add(DirectoryEntry("existant\\", 0x10 | 0x01 | 0x02 | 0x04));
    writer.Add(DirectoryEntry("nouveau", 0x10 | 0x02));
    // Made for a file first, then named by a folder entry: it was there
    // when the entry came, and keeps what it has.
    writer.Add(StoredEntry("parent\\f.txt", TextBytes("f")));
    writer.Add(DirectoryEntry("parent", 0x10 | 0x02));
    writer.Add(StoredEntry("apres.txt", TextBytes("apres")));
    EXPECT_EQ(run.Run(writer), 1);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 236, run.Out("fichier"))}));
    EXPECT_EQ(run.counts.refusedNames, 1u);
    Bytes out;
    ASSERT_TRUE(run.Extracted("fichier", out));
    EXPECT_EQ(out, TextBytes("ancien"));
    EXPECT_EQ(FileAttributes(run.Out("fichier")) & 0x17u, 0u);
    EXPECT_TRUE(run.Exists("apres.txt"));
#ifdef _WIN32
    // Natively folders keep their permission bits whatever the attributes say.
    EXPECT_EQ(FileAttributes(run.Out("existant")) & 0x07u, 0u);
    EXPECT_EQ(FileAttributes(run.Out("nouveau")) & 0x02u, 0x02u);
    EXPECT_EQ(FileAttributes(run.Out("parent")) & 0x02u, 0u);
#endif
}

#ifdef _WIN32
// Natively folders keep their permission bits whatever the attributes say,
// so only Windows shows what an entry could do to the user's folder.
TEST(DirectoryEntries, NamingTheDestinationItselfLeaveItsAttributesAlone)
{
    for (const char* name : {".", "a\\..", "a/..", ".\\"}) {
        SCOPED_TRACE(name);
        Extraction run;
        ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
        ArchiveWriter writer;
        // Read-only, hidden and system: what an archive must not do to the
        // user's own folder.
        writer.Add(DirectoryEntry(name, 0x10 | 0x01 | 0x02 | 0x04));
        writer.Add(DirectoryEntry("mine", 0x10 | 0x02));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        EXPECT_EQ(FileAttributes(run.destination) & 0x07u, 0u);
        // Its own folders still get theirs.
        EXPECT_EQ(FileAttributes(run.Out("mine")) & 0x02u, 0x02u);
        EXPECT_TRUE(run.Exists("after.txt"));
    }
    // A missing destination named so is made, still without the attributes.
    Extraction run;
    ArchiveWriter writer;
    writer.Add(DirectoryEntry(".", 0x10 | 0x01));
    EXPECT_EQ(run.Run(writer), 1);
    EXPECT_EQ(FileAttributes(run.destination), 0x10u);
}
#endif
