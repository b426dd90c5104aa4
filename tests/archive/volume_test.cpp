// Entries across volumes and scrambled entries, read from files the writer
// cut into volumes. Faults caught: a chunk not completed from the next volume
// (a short chunk puts the unscrambling out of step and costs a progress
// step), a short middle part not followed into a third volume, the new
// header's size, flags or CRC not taking over, the prompt shown for a volume
// that is there or not shown again while it is missing, a refused volume not
// ending the entry with its CRC warning, a volume-end header not followed,
// the source line not naming the new volume, the wrong key not reported as
// the password message; an entry passed over (declined, refused, nameless,
// unsupported) not followed into the volumes it goes on in, losing every
// later entry; a refused volume counted as a success.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "archive/records.h"
#include "archive/volume_name.h"
#include "pathutil/pathutil.h"
#include "tests/archive/extraction_fixture.h"
#include "tests/pathutil/code_page.h"

namespace {

// The volume files of `volumes` under the run's archive name and the names
// that follow it.
bool WriteVolumes(Extraction& run, const std::vector<Bytes>& volumes)
{
    std::vector<std::string> paths = VolumePaths(run.archive, volumes.size());
    if (paths.size() != volumes.size())
        return false;
    for (size_t i = 0; i < volumes.size(); ++i) {
        if (!WriteWholeFile(paths[i], volumes[i]))
            return false;
    }
    return true;
}

std::string VolumePath(const Extraction& run, size_t index)
{
    return VolumePaths(run.archive, index + 1).back();
}

std::string Prompt(int number, const std::string& path)
{
    char format[256] = {};
    PlatformLoadString(83, format, sizeof format);
    char text[256];
    FormatMessageText(text, sizeof text, format, path.c_str(), number);
    return std::string("Quillmont|") + text;
}

int Steps(const RecordingDisplay& display)
{
    int steps = 0;
    for (const DisplayEvent& e : display.events)
        steps += e.what == 'P' && e.kind == 1 ? 1 : 0;
    return steps;
}

std::vector<std::string> SourceLines(const RecordingDisplay& display)
{
    std::vector<std::string> lines;
    for (const DisplayEvent& e : display.events) {
        if (e.what == 'S' && e.kind == 0)
            lines.push_back(e.text);
    }
    return lines;
}

// Reads the first entry's data as the reader delivers it: a stored entry's
// data comes one input chunk per delivery.
struct ChunkReading {
    std::vector<uint32_t> sizes;
    Bytes data;
    uint32_t switches = 0;
};

bool ReadChunks(const std::string& archive, ChunkReading& reading)
{
    struct Recorder final : EntrySink {
        ChunkReading& reading;
        explicit Recorder(ChunkReading& reading) : reading(reading) {}
        bool Take(const uint8_t* data, uint32_t count) override
        {
            reading.sizes.push_back(count);
            reading.data.insert(reading.data.end(), data, data + count);
            return true;
        }
        bool StopRequested() override { return false; }
    } recorder(reading);
    Reporter reporter(nullptr);
    ArchiveReader reader(archive.c_str(), nullptr, reporter);
    bool read = reader.IsOpen() && reader.NextEntry() == EntryFound && reader.ReadData(&recorder);
    if (reader.IsOpen())
        reading.switches = reader.VolumeSwitches();
    return read;
}

TEST(VolumeChunks, ChunksStayFullAcrossVolumeEnds)
{
    struct Case {
        const char* what;
        uint32_t size;
        std::vector<uint32_t> cuts;
        bool scramble;
        std::vector<uint32_t> chunks;
    } cases[] = {
        {"split at 10,000: 10,000 + 22,768 in the first chunk",
         50000,
         {10000},
         false,
         {32768, 17232}},
        {"split one before the chunk's end", 50000, {32767}, false, {32768, 17232}},
        {"split at the chunk's end", 50000, {32768}, false, {32768, 17232}},
        {"split one after the chunk's end", 50000, {32769}, false, {32768, 17232}},
        {"a middle part of 5,000 continues into a third volume",
         50000,
         {10000, 15000},
         false,
         {32768, 17232}},
        {"four parts within one chunk", 30000, {100, 200, 300}, false, {30000}},
        {"an empty middle part", 50000, {32768, 32768}, false, {32768, 17232}},
        {"the last part empty", 32768, {32768}, false, {32768}},
        {"scrambled, split at an odd position", 50000, {10003}, true, {32768, 17232}},
        {"scrambled, across three volumes", 70000, {5, 40001}, true, {32768, 32768, 4464}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        WriterEntry entry = StoredEntry("e.bin", Pattern(c.size, 3));
        entry.scramble = c.scramble;
        writer.Add(entry);
        std::vector<VolumeCut> cuts;
        for (uint32_t at : c.cuts)
            cuts.push_back({0, at});
        std::vector<Bytes> volumes;
        ASSERT_TRUE(writer.BuildVolumesAt(cuts, volumes));
        ASSERT_EQ(c.cuts.size() + 1, volumes.size());
        ASSERT_TRUE(WriteVolumes(run, volumes));

        ChunkReading reading;
        ASSERT_TRUE(ReadChunks(run.archive, reading));
        EXPECT_EQ(c.chunks, reading.sizes);
        EXPECT_TRUE(reading.data == Pattern(c.size, 3));
        EXPECT_EQ(c.cuts.size(), reading.switches);
        EXPECT_TRUE(run.ui.questions.empty());
    }
}

TEST(VolumeExtraction, SplitEntriesAreCompletedFromTheNextVolumes)
{
    Extraction run;
    ArchiveWriter writer;
    const Bytes stored = Pattern(50000, 4);
    const Bytes text = TextBytes(std::string(60000, 'q') + "end");
    writer.Add(StoredEntry("first.bin", stored));
    writer.Add(CompressedEntry("second.txt", text, 6, 2));
    writer.Add(StoredEntry("third.txt", TextBytes("after")));
    std::vector<Bytes> volumes;
    // The stored entry is cut at 10,000 bytes, the compressed one early in
    // its data, and the third entry begins the last volume after a
    // volume-end header.
    ASSERT_TRUE(writer.BuildVolumesAt({{0, 10000}, {1, 7}, {2, 0}}, volumes));
    ASSERT_EQ(4u, volumes.size());
    ASSERT_TRUE(WriteVolumes(run, volumes));

    EXPECT_EQ(1, run.RunFile());
    EXPECT_TRUE(run.ui.messages.empty());
    EXPECT_TRUE(run.ui.questions.empty());
    Bytes out;
    ASSERT_TRUE(run.Extracted("first.bin", out));
    EXPECT_TRUE(out == stored);
    ASSERT_TRUE(run.Extracted("second.txt", out));
    EXPECT_TRUE(out == text);
    ASSERT_TRUE(run.Extracted("third.txt", out));
    EXPECT_EQ(TextBytes("after"), out);
    // Two full blocks for the first entry, not three.
    EXPECT_EQ(2 + 2 + 1, Steps(run.display));
    EXPECT_EQ(SourceLines(run.display),
              std::vector<std::string>({"test-000.mrv", "test-001.mrv", "test-002.mrv"}));
}

// A volume that holds nothing but its volume-end header: the entry is found
// in the volume after it.
TEST(VolumeExtraction, VolumeOfOnlyAVolumeEndHeaderIsPassedThrough)
{
    Extraction run;
    ArchiveWriter writer;
    writer.Add(StoredEntry("a.txt", TextBytes("first")));
    writer.Add(StoredEntry("b.txt", TextBytes("second")));
    std::vector<Bytes> volumes;
    ASSERT_TRUE(writer.BuildVolumesAt({{1, 0}, {1, 0}}, volumes));
    ASSERT_EQ(3u, volumes.size());
    ASSERT_TRUE(WriteVolumes(run, volumes));
    EXPECT_EQ(1, run.RunFile());
    EXPECT_TRUE(run.ui.messages.empty());
    EXPECT_TRUE(run.ui.questions.empty());
    Bytes out;
    ASSERT_TRUE(run.Extracted("b.txt", out));
    EXPECT_EQ(TextBytes("second"), out);
    EXPECT_EQ(SourceLines(run.display), std::vector<std::string>({"test-000.mrv", "test-001.mrv"}));
}

// The names of a volume set are read under one code page, the first
// volume's: a later volume whose record differs, or that has none, changes
// nothing while the walk goes through it.
TEST(VolumeExtraction, FirstVolumesCodePageHoldsForTheWholeSet)
{
    struct Case {
        const char* what;
        uint16_t first;
        uint16_t later;
    } cases[] = {
        {"1251, then UTF-8", 1251, 65001},
        {"UTF-8, then 1252", 65001, 1252},
        {"none, then UTF-8", 0, 65001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sets are cut at the same places, and a record takes the same
        // room in each, so that the volumes can be mixed.
        auto build = [](uint16_t codePage, std::vector<Bytes>& volumes) {
            ArchiveWriter writer;
            writer.mainHeader.codePage = codePage;
            if (codePage == 0)
                AppendSubRecord(writer.mainHeader.extraBlock, 0x5858, Bytes(2, 0));
            writer.Add(StoredEntry("a.bin", Pattern(3000, 1)));
            writer.Add(StoredEntry("b.bin", Pattern(100, 2)));
            return writer.BuildVolumesAt({{0, 1000}, {1, 0}}, volumes);
        };
        std::vector<Bytes> firstSet;
        std::vector<Bytes> laterSet;
        ASSERT_TRUE(build(c.first, firstSet));
        ASSERT_TRUE(build(c.later, laterSet));
        ASSERT_EQ(firstSet.size(), 3u);
        ASSERT_EQ(laterSet.size(), 3u);
        Extraction run;
        ASSERT_TRUE(WriteVolumes(run, {firstSet[0], laterSet[1], laterSet[2]}));

        Reporter reporter(&run.ui);
        ArchiveReader reader(run.archive.c_str(), nullptr, reporter);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(reader.NamesCodePage(), c.first);
        std::vector<std::string> names;
        while (reader.NextEntry() == EntryFound) {
            names.push_back(reader.Entry().name);
            ASSERT_TRUE(reader.PassOverData());
            EXPECT_EQ(reader.NamesCodePage(), c.first);
        }
        EXPECT_EQ(reader.VolumeSwitches(), 2u);
        EXPECT_EQ(names, std::vector<std::string>({"a.bin", "b.bin"}));
        EXPECT_TRUE(run.ui.messages.empty());
    }
}

TEST(VolumeExtraction, SizeLimitedVolumesRoundTrip)
{
    Extraction run;
    ArchiveWriter writer;
    writer.mainHeader.comment = "@@a comment only the first volume carries";
    for (int i = 0; i < 6; ++i)
        writer.Add(StoredEntry("f" + std::to_string(i) + ".bin", Pattern(3000 + 7000 * i, i)));
    writer.Add(DirectoryEntry("dir"));
    writer.Add(CompressedEntry("c.txt", TextBytes(std::string(30000, 'k')), 4, 1));
    std::vector<Bytes> volumes;
    ASSERT_TRUE(writer.BuildVolumes(9000, volumes));
    ASSERT_GT(volumes.size(), 8u);
    for (const Bytes& v : volumes)
        EXPECT_LE(v.size(), 9000u);
    ASSERT_TRUE(WriteVolumes(run, volumes));

    EXPECT_EQ(1, run.RunFile());
    EXPECT_TRUE(run.ui.messages.empty());
    Bytes out;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(run.Extracted("f" + std::to_string(i) + ".bin", out));
        EXPECT_TRUE(out == Pattern(3000 + 7000 * i, i)) << i;
    }
    EXPECT_TRUE(run.Exists("dir"));
    ASSERT_TRUE(run.Extracted("c.txt", out));
    EXPECT_EQ(TextBytes(std::string(30000, 'k')), out);

    std::vector<Bytes> none;
    EXPECT_FALSE(writer.BuildVolumes(100, none));
}

// An entry that is passed over (declined, refused, nameless, of a method not
// supported) is followed through every volume it goes on in, so that the
// next header is read where it starts: seeking over the first part alone
// lands at the volume's end and loses every later entry.
TEST(VolumeExtraction, PassedOverEntriesAreFollowedIntoTheNextVolumes)
{
    const Bytes data = Pattern(60000, 7);
    WriterEntry method2 = StoredEntry("m.bin", data);
    method2.method = 2;
    method2.useCrc = true;
    method2.crc = 0; // the CRC of the nothing that is written
    struct Case {
        const char* what;
        WriterEntry entry;
        bool declined; // a file of its name is there and the user answers "&Non"
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"stored, declined", StoredEntry("p.bin", data), true, 1, {}},
        {"compressed, declined", CompressedEntry("p.bin", data, 6, 1), true, 1, {}},
        {"stored, a refused name",
         StoredEntry("..\\p.bin", data),
         false,
         1,
         {Box(2, 228, "..\\p.bin")}},
        {"compressed, a refused name",
         CompressedEntry("..\\p.bin", data, 6, 1),
         false,
         1,
         {Box(2, 228, "..\\p.bin")}},
        {"nameless", StoredEntry("", data), false, 1, {}},
        {"a method not supported", method2, false, 1, {}},
        {"a name too long to use",
         StoredEntry(std::string(300, 'L'), data),
         false,
         0,
         {Box(2, 231, std::string(256, 'L') + "...")}},
    };
    const Bytes text = TextBytes(std::string(20000, 'x') + "end");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        writer.Add(StoredEntry("first.txt", TextBytes("first")));
        writer.Add(c.entry);
        writer.Add(StoredEntry("after.bin", Pattern(5000, 8)));
        writer.Add(CompressedEntry("after.txt", text, 4, 1));
        std::vector<Bytes> volumes;
        // The entry's data lies in three volumes.
        ASSERT_TRUE(writer.BuildVolumesAt({{1, 10000}, {1, 30000}}, volumes));
        ASSERT_EQ(3u, volumes.size());
        ASSERT_TRUE(WriteVolumes(run, volumes));
        if (c.declined) {
            ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
            ASSERT_TRUE(WriteWholeFile(run.Out(c.entry.name), TextBytes("old")));
            run.ui.replaceAnswers = {ReplaceNo};
        }

        EXPECT_EQ(c.result, run.RunFile());
        EXPECT_EQ(c.boxes, run.Boxes());
        EXPECT_TRUE(run.ui.questions.empty());
        Bytes out;
        ASSERT_TRUE(run.Extracted("after.bin", out));
        EXPECT_TRUE(out == Pattern(5000, 8));
        ASSERT_TRUE(run.Extracted("after.txt", out));
        EXPECT_TRUE(out == text);
        if (c.declined) {
            ASSERT_TRUE(run.Extracted(c.entry.name, out));
            EXPECT_EQ(TextBytes("old"), out);
        }
        EXPECT_EQ(SourceLines(run.display),
                  std::vector<std::string>({"test-000.mrv", "test-001.mrv"}));
    }
}

// Answers the volume prompt from a script; `beforeAnswer` runs before each
// answer with the number of the prompt (1 for the first). Declared after the
// run, whose own recorder it takes over from.
class VolumePromptUi : public RecordingUi {
public:
    bool AskOkCancel(WindowHandle owner, const Message& question, int title) override
    {
        owners.push_back(owner);
        RecordingUi::AskOkCancel(owner, question, title);
        if (beforeAnswer)
            beforeAnswer(static_cast<int>(questions.size()));
        return static_cast<int>(questions.size()) <= okAnswers;
    }
    std::function<void(int)> beforeAnswer;
    int okAnswers = 0;
    std::vector<WindowHandle> owners;
};

struct MissingVolumeRun {
    Extraction run;
    std::vector<Bytes> volumes;
    const Bytes data = Pattern(50000, 6);

    // One stored entry split at 10,000 stored bytes, then a second entry
    // after a volume-end header; the second volume is left out.
    explicit MissingVolumeRun(bool scramble = false, bool compressed = false)
    {
        ArchiveWriter writer;
        WriterEntry entry =
            compressed ? CompressedEntry("split.bin", data, 4, 1) : StoredEntry("split.bin", data);
        entry.scramble = scramble;
        writer.Add(entry);
        writer.Add(StoredEntry("later.txt", TextBytes("later")));
        writer.BuildVolumesAt({{0, 10000}, {1, 0}}, volumes);
        WriteVolumes(run, volumes);
        remove(NativePath(VolumePath(run, 1)).c_str());
    }
};

// The volume a passed-over entry goes on in is missing: the user is asked, and
// a cancel fails the run, as the rest of the archive is out of reach.
TEST(VolumePrompt, CancelWhilePassingOverAnEntryFailsTheRun)
{
    Extraction run;
    ArchiveWriter writer;
    writer.Add(StoredEntry("..\\p.bin", Pattern(50000, 7)));
    writer.Add(StoredEntry("after.txt", TextBytes("after")));
    std::vector<Bytes> volumes;
    ASSERT_TRUE(writer.BuildVolumesAt({{0, 10000}}, volumes));
    ASSERT_TRUE(WriteVolumes(run, volumes));
    remove(NativePath(VolumePath(run, 1)).c_str());
    VolumePromptUi ui;
    run.userInterface = &ui;
    EXPECT_EQ(0, run.RunFile());
    EXPECT_EQ(ui.questions, std::vector<std::string>({Prompt(1, VolumePath(run, 1))}));
    EXPECT_FALSE(run.Exists("after.txt"));
}

// An empty entry that says it goes on in a volume the user then refuses: its
// CRC (of nothing) matches, so only the cancel itself can tell that the run
// was stopped. The run fails and the walk ends there.
TEST(VolumePrompt, CancelFailsTheRunEvenWhenTheCrcMatches)
{
    Extraction run;
    ArchiveWriter writer;
    WriterEntry empty = StoredEntry("empty.bin", Bytes());
    empty.entryFlags = kEntryContinues;
    writer.Add(empty);
    writer.Add(StoredEntry("after.txt", TextBytes("after")));
    ASSERT_TRUE(run.Write(writer));
    VolumePromptUi ui;
    run.userInterface = &ui;
    EXPECT_EQ(0, run.RunFile());
    EXPECT_EQ(ui.questions, std::vector<std::string>({Prompt(1, VolumePath(run, 1))}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(run.Exists("after.txt"));
}

TEST(VolumePrompt, CancelEndsTheSplitEntryWithItsCrcWarning)
{
    struct Case {
        const char* what;
        bool scramble;
        bool compressed;
    } cases[] = {{"stored", false, false}, {"scrambled", true, false}, {"compressed", false, true}};
    for (const Case& c : cases) {
        const bool scramble = c.scramble;
        SCOPED_TRACE(c.what);
        MissingVolumeRun missing(c.scramble, c.compressed);
        VolumePromptUi ui;
        missing.run.userInterface = &ui;
        ASSERT_EQ(3u, missing.volumes.size());
        EXPECT_EQ(0, missing.run.RunFile());
        EXPECT_EQ(ui.questions, std::vector<std::string>({Prompt(1, VolumePath(missing.run, 1))}));
        // Owned by the main dialog.
        EXPECT_EQ(ui.owners, std::vector<WindowHandle>({missing.run.display.window}));
        std::vector<std::string> boxes;
        for (const RecordedMessage& m : ui.messages)
            boxes.push_back(std::to_string(m.kind) + "|" + m.title + "|" + m.text);
        EXPECT_EQ(boxes, std::vector<std::string>({Box(2, scramble ? 227 : 208, "split.bin")}));
        EXPECT_FALSE(missing.run.Exists("later.txt"));
        EXPECT_TRUE(SourceLines(missing.run.display).empty());
    }
}

TEST(VolumePrompt, OkAsksAgainUntilTheVolumeIsThere)
{
    MissingVolumeRun missing;
    VolumePromptUi ui;
    missing.run.userInterface = &ui;
    ui.okAnswers = 100;
    ui.beforeAnswer = [&](int prompt) {
        if (prompt == 3)
            WriteWholeFile(VolumePath(missing.run, 1), missing.volumes[1]);
    };
    EXPECT_EQ(1, missing.run.RunFile());
    const std::string prompt = Prompt(1, VolumePath(missing.run, 1));
    EXPECT_EQ(ui.questions, std::vector<std::string>({prompt, prompt, prompt}));
    EXPECT_TRUE(ui.messages.empty());
    Bytes out;
    ASSERT_TRUE(missing.run.Extracted("split.bin", out));
    EXPECT_TRUE(out == missing.data);
    ASSERT_TRUE(missing.run.Extracted("later.txt", out));
    EXPECT_EQ(TextBytes("later"), out);
}

TEST(VolumePrompt, SecondSwitchShowsTwoAndAVolumeEndHeaderCanBeCancelled)
{
    MissingVolumeRun missing;
    VolumePromptUi ui;
    missing.run.userInterface = &ui;
    // The split entry completes; the third volume, reached through the
    // volume-end header, is missing and refused.
    WriteWholeFile(VolumePath(missing.run, 1), missing.volumes[1]);
    remove(NativePath(VolumePath(missing.run, 2)).c_str());
    EXPECT_EQ(0, missing.run.RunFile());
    EXPECT_EQ(ui.questions, std::vector<std::string>({Prompt(2, VolumePath(missing.run, 2))}));
    EXPECT_TRUE(ui.messages.empty());
    Bytes out;
    ASSERT_TRUE(missing.run.Extracted("split.bin", out));
    EXPECT_TRUE(out == missing.data);
    EXPECT_FALSE(missing.run.Exists("later.txt"));
}

TEST(VolumePrompt, LongPathIsCutToTheBox)
{
    Extraction run;
    VolumePromptUi ui;
    run.userInterface = &ui;
    run.archive = run.folder.Path(std::string(180, 'n') + ".exe");
    ArchiveWriter writer;
    writer.Add(StoredEntry("a.bin", Pattern(100)));
    std::vector<Bytes> volumes;
    ASSERT_TRUE(writer.BuildVolumesAt({{0, 50}}, volumes));
    ASSERT_TRUE(WriteWholeFile(run.archive, volumes[0]));
    EXPECT_EQ(0, run.RunFile());
    ASSERT_EQ(1u, ui.questions.size());
    EXPECT_EQ(std::string("Quillmont|").size() + 255, ui.questions[0].size());
    EXPECT_EQ(Prompt(1, VolumePath(run, 1)), ui.questions[0]);
}

TEST(VolumeFailures, NextVolumeThatIsNoArchiveIsReported)
{
    MissingVolumeRun missing;
    VolumePromptUi ui;
    missing.run.userInterface = &ui;
    const std::string next = VolumePath(missing.run, 1);
    // A signature cut short: the file is read to its end without a read
    // error, so the reader says it holds no archive.
    ASSERT_TRUE(WriteWholeFile(next, Bytes{0x20, 0x4D, 0x56}));
    EXPECT_EQ(0, missing.run.RunFile());
    EXPECT_TRUE(ui.questions.empty());
    std::vector<std::string> boxes;
    for (const RecordedMessage& m : ui.messages)
        boxes.push_back(std::to_string(m.kind) + "|" + m.title + "|" + m.text);
    EXPECT_EQ(boxes, std::vector<std::string>({Box(4, 226, next), Box(2, 208, "split.bin")}));
}

// A part of a megabyte and more that goes on in the next volume is read
// chunk by chunk, not copied from a view that would stop at the volume's end.
TEST(VolumeExtraction, LargeSplitEntryIsCompleted)
{
    Extraction run;
    ArchiveWriter writer;
    const Bytes data = Pattern(3 << 20, 9);
    writer.Add(StoredEntry("large.bin", data));
    writer.Add(StoredEntry("after.txt", TextBytes("after")));
    std::vector<Bytes> volumes;
    ASSERT_TRUE(writer.BuildVolumesAt({{0, (2 << 20) + 5}}, volumes));
    ASSERT_TRUE(WriteVolumes(run, volumes));
    EXPECT_EQ(1, run.RunFile());
    EXPECT_TRUE(run.ui.messages.empty());
    Bytes out;
    ASSERT_TRUE(run.Extracted("large.bin", out));
    EXPECT_TRUE(out == data);
    ASSERT_TRUE(run.Extracted("after.txt", out));
    EXPECT_EQ(out, TextBytes("after"));
}

TEST(Scrambling, RightKeyPassesAndWrongKeyShowsThePasswordMessage)
{
    struct Case {
        const char* what;
        const char* password;
        bool compressed;
        bool split;
        std::vector<std::string> boxes;
    } cases[] = {
        {"stored, empty password", "", false, false, {}},
        {"compressed, empty password", "", true, false, {}},
        {"compressed, empty password, split", "", true, true, {}},
        {"stored, another password", "secret", false, false, {Box(2, 227, "s.bin")}},
        {"compressed, another password", "secret", true, false, {Box(2, 227, "s.bin")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        const Bytes data =
            c.compressed ? TextBytes(std::string(40000, 'w') + "xyz") : Pattern(40000, 8);
        WriterEntry entry =
            c.compressed ? CompressedEntry("s.bin", data, 5, 1) : StoredEntry("s.bin", data);
        entry.scramble = true;
        entry.password = c.password;
        writer.Add(entry);
        // An unscrambled entry after it is copied unchanged whatever the key.
        writer.Add(StoredEntry("plain.bin", Pattern(1000, 2)));
        std::vector<Bytes> volumes;
        ASSERT_TRUE(writer.BuildVolumesAt(
            c.split ? std::vector<VolumeCut>{{0, 9}} : std::vector<VolumeCut>{}, volumes));
        ASSERT_TRUE(WriteVolumes(run, volumes));
        EXPECT_EQ(c.boxes.empty() ? 1 : 0, run.RunFile());
        EXPECT_EQ(c.boxes, run.Boxes());
        Bytes out;
        if (c.boxes.empty()) {
            ASSERT_TRUE(run.Extracted("s.bin", out));
            EXPECT_TRUE(out == data);
            ASSERT_TRUE(run.Extracted("plain.bin", out));
            EXPECT_TRUE(out == Pattern(1000, 2));
        }
    }
}

} // namespace

namespace {

using VolumePromptDoubleByte = DoubleByteCodePage;

// A path of double-byte characters that reaches past the box's 255
// characters: the text is cut before a character whose trail byte would
// fall beyond the limit, not between its two bytes.
TEST_F(VolumePromptDoubleByte, LongPathIsCutOnACharacterBoundary)
{
    char format[256] = {};
    PlatformLoadString(83, format, sizeof format);
    char withoutPath[512];
    FormatMessageText(withoutPath, sizeof withoutPath, format, "", 1);
    // The path stands between "[" and the closing "]" at the end.
    const size_t pathOffset = strlen(withoutPath) - 1;
    const size_t pairsOffset = pathOffset + 3;
    const std::string padding((254 - pairsOffset) % 2, 'a');
    std::string path = "C:\\" + padding;
    for (int i = 0; i < 100; ++i)
        path += "\x95\x41";
    ASSERT_LT(path.size(), size_t(kPathSize));

    RecordingUi ui;
    Reporter reporter(&ui);
    EXPECT_FALSE(WaitForVolume(reporter, nullptr, path.c_str(), 1));
    ASSERT_EQ(1u, ui.questions.size());
    const std::string text = ui.questions[0].substr(std::string("Quillmont|").size());
    char full[512];
    FormatMessageText(full, sizeof full, format, path.c_str(), 1);
    EXPECT_EQ(std::string(full, 254), text);
}

} // namespace
