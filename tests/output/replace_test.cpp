// Replacing an existing file after "&Oui" or "&Tous". Faults caught: the old
// file emptied, cut short, given the archive's time or stripped of its
// attributes by an entry that then fails (CRC mismatch, truncated archive,
// refused volume, a method that is not decoded, a name that cannot be made,
// a move that is refused, a target destroyed while writing); a temporary
// file left beside it; a good entry that does not take the old file's place
// with its own content, time and attributes; a read-only file that cannot
// be replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "output/extraction_target.h"
#include "tests/archive/extraction_fixture.h"
#include "tests/output/file_facts.h"

namespace {

// 2004-01-28 15:18:26 as a stored DOS stamp, and 2001-02-03 04:05:06 UTC for
// the old file, so that either time tells which file is there.
const uint32_t kStamp = 0x303C7A4Du;
const FileTime kOldTime = 126256467060000000ULL;
const char kName[] = "old.bin";

struct FileState {
    Bytes content;
    FileTime written = 0;
    uint32_t attributes = ~0u;
    bool operator==(const FileState& o) const
    {
        return content == o.content && written == o.written && attributes == o.attributes;
    }
};

std::ostream& operator<<(std::ostream& out, const FileState& s)
{
    return out << s.content.size() << " bytes, time " << s.written << ", attributes 0x" << std::hex
               << s.attributes << std::dec;
}

FileState StateOf(const std::string& path)
{
    FileState state;
    ReadWholeFile(path, state.content);
    LastWriteTime(path, &state.written);
    state.attributes = FileAttributes(path);
    return state;
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(NativePath(folder), error);
    for (std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The old file: 200,000 bytes, its own time, read-only (and hidden where the
// system has the attribute), so that any change to it shows.
bool MakeOldFile(const std::string& path)
{
    return WriteWholeFile(path, Pattern(200000, 9)) &&
           PlatformSetFileTimes(path.c_str(), nullptr, nullptr, &kOldTime) &&
           PlatformSetFileAttributes(path.c_str(), 0x01 | 0x02 | 0x20);
}

FileTime StampTime()
{
    FileTime time = 0;
    PlatformDosDateTimeToFileTime(static_cast<uint16_t>(kStamp >> 16),
                                  static_cast<uint16_t>(kStamp & 0xFFFF), &time);
    return time;
}

WriterEntry WithCrc(WriterEntry entry, uint32_t crc)
{
    entry.useCrc = true;
    entry.crc = crc;
    return entry;
}

WriterEntry WithMethod(WriterEntry entry, uint8_t method)
{
    entry.method = method;
    return entry;
}

// Everything left of the old file and the destination after a run whose
// entry for it failed.
void ExpectOldFileKept(const Extraction& run, const FileState& before)
{
    EXPECT_EQ(StateOf(run.Out(kName)), before);
    EXPECT_EQ(Listing(run.destination), std::vector<std::string>({kName}));
}

TEST(ReplaceExisting, AFailedEntryLeavesTheOldFileAsItWas)
{
    const Bytes data = Pattern(70000, 5);
    enum Damage { None, CutInHalf, SecondVolumeMissing };
    const WriterEntry stored = StoredEntry(kName, data, kStamp);
    const WriterEntry compressed = CompressedEntry(kName, data, 6, 1);
    // Each ends with the CRC warning, the walk stops there and the run has
    // failed.
    struct Case {
        const char* what;
        WriterEntry entry;
        Damage damage;
    } cases[] = {
        {"CRC mismatch", WithCrc(stored, 0x12345678), None},
        {"CRC mismatch in a compressed entry", WithCrc(compressed, 0x12345678), None},
        {"archive cut in the middle of the data", stored, CutInHalf},
        {"archive cut in a compressed entry", compressed, CutInHalf},
        {"a method that is not decoded", WithMethod(stored, 2), None},
        // The empty output's CRC is 0 and matches: only its length tells.
        {"a method that is not decoded, header CRC 0", WithCrc(WithMethod(stored, 2), 0), None},
        {"the next volume refused at its prompt", stored, SecondVolumeMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
        ASSERT_TRUE(MakeOldFile(run.Out(kName)));
        const FileState before = StateOf(run.Out(kName));
        run.ui.replaceAnswers = {ReplaceAll};
        ArchiveWriter writer;
        writer.Add(c.entry);
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        if (c.damage == SecondVolumeMissing) {
            std::vector<Bytes> volumes;
            ASSERT_TRUE(writer.BuildVolumesAt({{0, 10000}}, volumes));
            ASSERT_EQ(volumes.size(), 2u);
            ASSERT_TRUE(WriteWholeFile(run.archive, volumes[0]));
            run.ui.okCancelAnswer = false; // "Annuler"
        } else {
            Bytes bytes;
            ASSERT_TRUE(writer.Build(bytes));
            if (c.damage == CutInHalf)
                bytes.resize(bytes.size() / 2);
            ASSERT_TRUE(WriteWholeFile(run.archive, bytes));
        }
        EXPECT_EQ(run.RunFile(), 0);
        EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 208, kName)}));
        EXPECT_EQ(run.ui.replaceQuestions, std::vector<std::string>({run.Out(kName)}));
        ExpectOldFileKept(run, before);
    }
}

TEST(ReplaceExisting, ANewFileThatFailsItsCrcStaysAsBefore)
{
    // Nothing is replaced: the damaged file is written in place and kept,
    // with the archive's time, as it always was.
    Extraction run;
    ArchiveWriter writer;
    writer.Add(WithCrc(StoredEntry(kName, TextBytes("damaged"), kStamp), 0x12345678));
    EXPECT_EQ(run.Run(writer), 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 208, kName)}));
    FileState state = StateOf(run.Out(kName));
    EXPECT_EQ(state.content, TextBytes("damaged"));
    EXPECT_EQ(state.written, StampTime());
    EXPECT_EQ(Listing(run.destination), std::vector<std::string>({kName}));
}

TEST(ReplaceExisting, AGoodEntryTakesTheOldFilesPlaceWithItsTimeAndAttributes)
{
    struct Case {
        const char* what;
        WriterEntry entry;
        uint32_t attributes;
        bool readOnlyAfter;
    } cases[] = {
        {"stored, archive bit only", StoredEntry(kName, Pattern(70000, 5), kStamp), 0x20, false},
        {"stored, read-only", StoredEntry(kName, Pattern(70000, 5), kStamp), 0x21, true},
        {"compressed", CompressedEntry(kName, Pattern(70000, 5), 6, 1), 0x20, false},
        {"empty", StoredEntry(kName, Bytes(), kStamp), 0x20, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
        ASSERT_TRUE(MakeOldFile(run.Out(kName)));
        c.entry.stamp = kStamp;
        c.entry.attributes = c.attributes;
        ArchiveWriter writer;
        writer.Add(c.entry);
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        FileState state = StateOf(run.Out(kName));
        EXPECT_EQ(state.content, c.entry.data);
        EXPECT_EQ(state.written, StampTime());
        EXPECT_EQ((state.attributes & 0x01) != 0, c.readOnlyAfter);
#ifdef _WIN32
        // The old file's hidden bit went with it; the entry's word is set.
        EXPECT_EQ(state.attributes, c.attributes);
#endif
        EXPECT_EQ(Listing(run.destination), std::vector<std::string>({kName}));
    }
}

TEST(ReplaceExisting, ATemporaryNameThatDoesNotFitIsReportedAndTheOldFileStays)
{
    // The old file's path fits; a longer name beside it would not.
    Extraction run;
    const size_t kFolderLength = 245;
    std::string base = run.folder.Path("");
    ASSERT_LT(base.size() + 10, kFolderLength);
    run.destination = base + std::string(kFolderLength - base.size(), 'd');
    ASSERT_EQ(run.destination.size(), kFolderLength);
    ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
    ASSERT_TRUE(MakeOldFile(run.Out("x")));
    const FileState before = StateOf(run.Out("x"));
    ArchiveWriter writer;
    writer.Add(StoredEntry("x", TextBytes("new"), kStamp));
    EXPECT_EQ(run.Run(writer), 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(3, 221, "x")}));
    EXPECT_EQ(StateOf(run.Out("x")), before);
    EXPECT_EQ(Listing(run.destination), std::vector<std::string>({"x"}));
}

TEST(ReplaceExisting, AMoveThatIsRefusedIsReportedAndTheOldFileStays)
{
    Extraction run;
    ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
    ASSERT_TRUE(MakeOldFile(run.Out(kName)));
    const FileState before = StateOf(run.Out(kName));
    int result = -1;
    {
        HeldFile hold(run.Out(kName));
        if (!hold.held)
            GTEST_SKIP() << "the old file cannot be held in place here (Linux needs root and a "
                            "file system with the immutable flag): the case did not run";
        ArchiveWriter writer;
        writer.Add(StoredEntry(kName, Pattern(70000, 5), kStamp));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        result = run.Run(writer);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(3, 221, run.Out(kName))}));
    // Read-only and hidden are cleared for the move only, and put back.
    ExpectOldFileKept(run, before);
}

TEST(ReplaceExisting, ATargetDestroyedWhileWritingLeavesTheOldFile)
{
    Extraction run;
    ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
    ASSERT_TRUE(MakeOldFile(run.Out(kName)));
    const FileState before = StateOf(run.Out(kName));

    Reporter reporter(&run.ui);
    ExtractionTarget* target = new ExtractionTarget(run.destination.c_str(), reporter, nullptr);
    EXPECT_STREQ(target->NameEntry(kName), kName);
    ASSERT_TRUE(target->Place(false, 0x20, 0));
    ASSERT_TRUE(target->Open());
    const Bytes part = Pattern(5000, 2);
    EXPECT_TRUE(target->Write(part.data(), static_cast<uint32_t>(part.size())));
    EXPECT_FALSE(target->WroteWhole(70000));
    // Something is being written, and not into the old file.
    EXPECT_EQ(Listing(run.destination).size(), 2u);
    delete target;

    EXPECT_EQ(run.ui.replaceQuestions, std::vector<std::string>({run.Out(kName)}));
    ExpectOldFileKept(run, before);
}

} // namespace
