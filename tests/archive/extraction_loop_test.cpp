// Faults caught: the loop going on after a CRC mismatch, a damaged header or
// the entry limit; a run that met damage, a cancel or a name too long to use
// counted as a success (the program configured to run afterwards would
// start), or one that only declined or refused entries counted as failed; a
// long name passed over without a warning or shown cut inside a character;
// progress ranges and steps off by one at the 32,768-byte block edge; a
// declined entry of a solid archive passed over (its model lost) or written;
// unsupported methods not passing over their bytes; nameless entries,
// truncated data, failed writes and climbing names handled unsafely; a stop
// asked for during an entry's data not ending the run there, or undoing a
// replaced file; compressed entries not reaching the decoder, or a
// continuation without a model not reported.
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/archive/extraction_fixture.h"
#include "tests/pathutil/code_page.h"

namespace {

TEST(ExtractionLoop, StoredEntriesAndDirectoriesAreExtracted)
{
    Extraction run;
    ArchiveWriter writer;
    writer.Add(DirectoryEntry("docs"));
    writer.Add(StoredEntry("docs\\a.txt", TextBytes("alpha")));
    writer.Add(DirectoryEntry("empty\\deeper"));
    writer.Add(StoredEntry("b\\c\\d.bin", Pattern(70000)));
    writer.Add(StoredEntry("zero.txt", Bytes()));
    EXPECT_EQ(run.Run(writer), 1);
    EXPECT_TRUE(run.ui.messages.empty());
    Bytes out;
    ASSERT_TRUE(run.Extracted("docs\\a.txt", out));
    EXPECT_EQ(out, TextBytes("alpha"));
    ASSERT_TRUE(run.Extracted("b\\c\\d.bin", out));
    EXPECT_EQ(out, Pattern(70000));
    ASSERT_TRUE(run.Extracted("zero.txt", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(run.Exists("empty\\deeper"));
    EXPECT_EQ(run.display.StatusTexts(),
              std::vector<std::string>(
                  {"docs", "docs\\a.txt", "empty\\deeper", "b\\c\\d.bin", "zero.txt"}));
}

TEST(ExtractionLoop, ProgressRangeAndStepsPerBlock)
{
    struct Case {
        size_t size;
        std::vector<std::string> progress;
    } cases[] = {
        {0, {"range:0"}},
        {1, {"range:1", "step"}},
        {32768, {"range:1", "step"}},
        {32769, {"range:2", "step", "step"}},
        {3 * 32768 + 5, {"range:4", "step", "step", "step", "step"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Extraction run;
        ArchiveWriter writer;
        writer.Add(StoredEntry("f.bin", Pattern(c.size)));
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        EXPECT_EQ(run.display.ProgressAfter("f.bin"), c.progress);
        Bytes out;
        ASSERT_TRUE(run.Extracted("f.bin", out));
        EXPECT_EQ(out, Pattern(c.size));
        // The status line is set and the bar reset before the entry's range.
        ASSERT_GE(run.display.events.size(), 2u);
        EXPECT_EQ(run.display.events[0].what, 'S');
        EXPECT_EQ(run.display.events[0].kind, 1);
        EXPECT_EQ(run.display.events[0].stringId, 85);
        EXPECT_EQ(run.display.events[1].what, 'P');
        EXPECT_EQ(run.display.events[1].kind, 2);
    }
}

// A local header that names 10 bytes, of which the file holds 3.
Bytes NameCutShort()
{
    Bytes bytes = {0x4D, 0x56, 0x03, 0x04};
    Bytes fields(34, 0);
    fields[28] = 10; // name length
    bytes.insert(bytes.end(), fields.begin(), fields.end());
    bytes.insert(bytes.end(), {'a', 'b', 'c'});
    return bytes;
}

TEST(ExtractionLoop, ExitsAndResults)
{
    auto good = [](const char* name) { return StoredEntry(name, TextBytes(name)); };
    auto badCrc = [](const char* name) {
        WriterEntry e = StoredEntry(name, TextBytes(name));
        e.useCrc = true;
        e.crc = 0x12345678;
        return e;
    };
    auto method2 = [](const char* name, uint32_t crc) {
        WriterEntry e = StoredEntry(name, TextBytes("opaque"));
        e.method = 2;
        e.useCrc = true;
        e.crc = crc;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<WriterEntry> entries;
        Bytes trailer;
        int32_t limit;
        int result;
        std::vector<std::string> extracted;
        std::vector<std::string> boxes;
    } cases[] = {
        {"a CRC mismatch in the first of three stops the walk and fails the run",
         {badCrc("1.txt"), good("2.txt"), good("3.txt")},
         {},
         -1,
         0,
         {"1.txt"},
         {Box(2, 208, "1.txt")}},
        {"a damaged signature after two entries: Mauvais Header, the run fails",
         {good("1.txt"), good("2.txt")},
         Bytes{0x4D, 0x56, 0x09, 0x09},
         -1,
         0,
         {"1.txt", "2.txt"},
         {Box(1, 204, "")}},
        {"a header cut short after one entry",
         {good("1.txt")},
         Bytes{0x4D, 0x56, 0x03, 0x04, 1, 2, 3},
         -1,
         0,
         {"1.txt"},
         {Box(1, 206, "")}},
        {"entry limit 2 ends after the second named entry",
         {good("1.txt"), DirectoryEntry("d"), good("2.txt"), good("3.txt")},
         {},
         2,
         1,
         {"1.txt", "d"},
         {}},
        {"method 2 leaves an empty file; its CRC is 0",
         {method2("m.bin", 0x1111), good("after.txt")},
         {},
         -1,
         0,
         {"m.bin"},
         {Box(2, 208, "m.bin")}},
        {"a name cut short by the end of the file",
         {good("1.txt")},
         NameCutShort(),
         -1,
         0,
         {"1.txt"},
         {Box(1, 206, "")}},
        {"method 2 with a header CRC of 0 passes and the walk goes on",
         {method2("m.bin", 0), good("after.txt")},
         {},
         -1,
         1,
         {"m.bin", "after.txt"},
         {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        for (const WriterEntry& e : c.entries)
            writer.Add(e);
        writer.trailer = c.trailer;
        writer.writeEndRecord = c.trailer.empty();
        EXPECT_EQ(run.Run(writer, c.limit), c.result);
        EXPECT_EQ(run.Boxes(), c.boxes);
        EXPECT_EQ(run.display.StatusTexts(), c.extracted);
        for (const WriterEntry& e : c.entries) {
            bool expected = false;
            for (const std::string& name : c.extracted)
                expected = expected || name == e.name;
            EXPECT_EQ(run.Exists(e.name), expected) << e.name;
        }
        Bytes out;
        if (run.Extracted("m.bin", out)) {
            EXPECT_TRUE(out.empty());
        }
    }
}

// Only what went wrong fails a run: an entry the user declined, or one refused
// for its unsafe name, is left out on purpose and the entries after it are
// extracted; "&Annuler" at the replace question fails the run, and so does
// damage after a refusal. The run's counts keep the refused names apart from
// the warnings, for the program's exit code.
TEST(ExtractionLoop, DeclinedAndRefusedEntriesDoNotFailTheRun)
{
    struct Case {
        const char* what;
        std::string name;  // of the second of three entries
        int replaceAnswer; // for an existing file of that name; -1: none there
        bool thirdDamaged;
        int result;
        std::vector<std::string> boxes;
        bool thirdExtracted;
        unsigned refusedNames;
        unsigned warnings;
    } cases[] = {
        {"declined with \"&Non\"", "2.txt", ReplaceNo, false, 1, {}, true, 0, 0},
        {"a name that climbs out",
         "..\\2.txt",
         -1,
         false,
         1,
         {Box(2, 228, "..\\2.txt")},
         true,
         1,
         0},
        {"a device name", "sub\\CON", -1, false, 1, {Box(2, 230, "sub\\CON")}, true, 1, 0},
        {"a name that ends in a dot", "2.", -1, false, 1, {Box(2, 230, "2.")}, true, 1, 0},
        {"\"&Annuler\" at the replace question", "2.txt", ReplaceCancel, false, 0, {}, false, 0, 0},
        {"a refused name, then a CRC mismatch",
         "..\\2.txt",
         -1,
         true,
         0,
         {Box(2, 228, "..\\2.txt"), Box(2, 208, "3.txt")},
         true,
         1,
         1},
    };
    for (bool solid : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (solid ? ", solid" : ""));
            Extraction run;
            ArchiveWriter writer;
            writer.mainHeader.archiveFlags = solid ? 0x40 : 0;
            writer.Add(StoredEntry("1.txt", TextBytes("one")));
            writer.Add(StoredEntry(c.name, Pattern(40000, 2)));
            WriterEntry third = StoredEntry("3.txt", TextBytes("three"));
            third.useCrc = c.thirdDamaged;
            third.crc = 0x12345678;
            writer.Add(third);
            if (c.replaceAnswer >= 0) {
                ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
                ASSERT_TRUE(WriteWholeFile(run.Out(c.name), TextBytes("old")));
                run.ui.replaceAnswers = {c.replaceAnswer};
            }
            EXPECT_EQ(run.Run(writer), c.result);
            EXPECT_EQ(run.Boxes(), c.boxes);
            EXPECT_EQ(run.counts.refusedNames, c.refusedNames);
            EXPECT_EQ(run.counts.warnings, c.warnings);
            EXPECT_EQ(run.counts.errors + run.counts.fatalErrors + run.counts.notices, 0u);
            Bytes out;
            ASSERT_TRUE(run.Extracted("1.txt", out));
            EXPECT_EQ(out, TextBytes("one"));
            EXPECT_EQ(run.Extracted("3.txt", out), c.thirdExtracted);
            if (c.thirdExtracted) {
                EXPECT_EQ(out, TextBytes("three"));
            }
            if (c.replaceAnswer >= 0) {
                ASSERT_TRUE(run.Extracted(c.name, out));
                EXPECT_EQ(out, TextBytes("old"));
            }
        }
    }
}

// A test run: every entry read and judged as the extraction would, nothing
// made under the destination, no question asked of a stored absolute path.
TEST(ExtractionLoop, DiscardChecksEverythingAndWritesNothing)
{
    struct Case {
        const char* what;
        bool damaged;
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {"intact", false, 1, {}},
        {"a CRC mismatch in the second entry", true, 0, {Box(2, 208, "b.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        writer.Add(StoredEntry("C:\\rooted\\a.txt", TextBytes("a")));
        WriterEntry second = CompressedEntry("b.txt", Pattern(70000), 6, 1);
        if (c.damaged) {
            second.useCrc = true;
            second.crc = WriterCrc32(second.data) ^ 1;
        }
        writer.Add(second);
        writer.Add(DirectoryEntry("dir"));
        ASSERT_TRUE(run.Write(writer));
        EXPECT_EQ(run.RunFile(-1, ExtractMode::Discard), c.result);
        EXPECT_EQ(run.Boxes(), c.boxes);
        EXPECT_TRUE(run.ui.questions.empty());
        EXPECT_FALSE(std::filesystem::exists(NativePath(run.destination)));
        // The data went through the reader: one step per block, one for
        // a.txt and three for b.txt.
        EXPECT_EQ(run.display.steps, 4);
    }
}

// A declined entry of a solid archive is decoded without being written, so
// that the entries after it find the model they were compressed against.
TEST(ExtractionLoop, DeclinedEntrySolidAndNot)
{
    const Bytes text1 = TextBytes(std::string(3000, 'a') + "first entry text, repeated. ");
    const Bytes text2 = Pattern(50000, 3);
    const Bytes text3 = TextBytes("third: continues the model of the second, and the first");
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "not solid");
        Extraction run;
        ArchiveWriter writer;
        writer.mainHeader.archiveFlags = solid ? 0x40 : 0;
        writer.Add(CompressedEntry("1.txt", text1, 6, 4));
        writer.Add(CompressedEntry("2.bin", text2, 1, 4));
        writer.Add(solid ? CompressedEntry("3.txt", text3, 1, 4) : StoredEntry("3.txt", text3));
        ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
        ASSERT_TRUE(WriteWholeFile(run.Out("2.bin"), TextBytes("keep me")));
        run.ui.replaceAnswers = {ReplaceNo};
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        EXPECT_EQ(run.ui.replaceQuestions, std::vector<std::string>({run.Out("2.bin")}));
        Bytes out;
        ASSERT_TRUE(run.Extracted("2.bin", out));
        EXPECT_EQ(out, TextBytes("keep me"));
        ASSERT_TRUE(run.Extracted("1.txt", out));
        EXPECT_EQ(out, text1);
        ASSERT_TRUE(run.Extracted("3.txt", out));
        EXPECT_EQ(out, text3);
        // Solid: the declined entry shows its name again while it is decoded,
        // and its blocks step no progress.
        std::vector<std::string> status = {"1.txt", "2.bin", "3.txt"};
        if (solid)
            status = {"1.txt", "2.bin", "2.bin", "3.txt"};
        EXPECT_EQ(run.display.StatusTexts(), status);
        if (solid) {
            EXPECT_EQ(run.display.ProgressAfter("2.bin"), std::vector<std::string>({"range:2"}));
        }
    }
}

TEST(ExtractionLoop, CompressedEntries)
{
    Extraction run;
    ArchiveWriter writer;
    const Bytes a = TextBytes(std::string(100000, 'z') + "tail");
    const Bytes b = Pattern(40000, 9);
    writer.Add(CompressedEntry("a.txt", a, 8, 2));
    writer.Add(CompressedEntry("b.bin", b, 4, 2));
    writer.Add(CompressedEntry("c.bin", b, 1, 2));
    EXPECT_EQ(run.Run(writer), 1);
    EXPECT_TRUE(run.ui.messages.empty());
    Bytes out;
    ASSERT_TRUE(run.Extracted("a.txt", out));
    EXPECT_EQ(out, a);
    ASSERT_TRUE(run.Extracted("c.bin", out));
    EXPECT_EQ(out, b);
    EXPECT_EQ(run.display.ProgressAfter("a.txt"),
              std::vector<std::string>({"range:4", "step", "step", "step", "step"}));
}

TEST(ExtractionLoop, ContinuationWithoutAModelIsReported)
{
    Extraction run;
    ArchiveWriter writer;
    WriterEntry first = CompressedEntry("first.txt", TextBytes("some text"), 1, 1);
    // Hand-made: a continuation entry (order 1) as the first compressed entry.
    first.useStored = true;
    first.stored = Bytes(16, 0);
    writer.Add(first);
    writer.Add(StoredEntry("next.txt", TextBytes("n")));
    EXPECT_EQ(run.Run(writer), 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(1, 229, "first.txt")}));
    EXPECT_FALSE(run.Exists("next.txt"));
}

TEST(ExtractionLoop, CompressedOutputIsBoundedByTheUnpackedSize)
{
    Extraction run;
    ArchiveWriter writer;
    WriterEntry e = CompressedEntry("big.txt", TextBytes(std::string(200000, 'q')), 4, 1);
    e.useUnpackedSize = true;
    e.unpackedSize = 1000;
    writer.Add(e);
    EXPECT_EQ(run.Run(writer), 0);
    Bytes out;
    ASSERT_TRUE(run.Extracted("big.txt", out));
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 208, "big.txt")}));
}

// ---- hostile and damaged archives ----

// A name of 260 bytes and more leaves its entry nameless: a file of the
// archive is missing, so the user is told (with the name's head) and the run
// fails; the walk still goes on past its bytes. An empty name is no file.
TEST(ExtractionLoop, NamelessEntriesArePassedOverInStep)
{
    struct Case {
        uint16_t nameLength;
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, 1, {}},
        {260, 0, {Box(2, 231, std::string(256, 'n') + "...")}},
        {4000, 0, {Box(2, 231, std::string(256, 'n') + "...")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nameLength);
        Extraction run;
        ArchiveWriter writer;
        WriterEntry nameless = StoredEntry(std::string(c.nameLength, 'n'), Pattern(5000));
        writer.Add(nameless);
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        EXPECT_EQ(run.Run(writer), c.result);
        EXPECT_EQ(run.Boxes(), c.boxes);
        Bytes out;
        ASSERT_TRUE(run.Extracted("after.txt", out));
        EXPECT_EQ(out, TextBytes("after"));
        EXPECT_EQ(run.display.StatusTexts(), std::vector<std::string>({"after.txt"}));
    }
}

using LongNameDoubleByte = DoubleByteCodePage;

// The head of a long name of double-byte characters, one byte out of step:
// the shown text stops before the character that would cross the limit, so
// that no lone lead byte ends it.
TEST_F(LongNameDoubleByte, TheShownHeadEndsOnACharacterBoundary)
{
    std::string name = "a";
    for (int i = 0; i < 150; ++i)
        name += "\x95\x41";
    std::string shown = "a";
    for (int i = 0; i < 127; ++i)
        shown += "\x95\x41";
    Extraction run;
    ArchiveWriter writer;
    writer.Add(StoredEntry(name, Pattern(10)));
    EXPECT_EQ(run.Run(writer), 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 231, shown + "...")}));
}

TEST(ExtractionLoop, HostileSizesEndCleanly)
{
    auto lyingStored = [](uint32_t storedSize) {
        WriterEntry e = StoredEntry("t.bin", Pattern(40000));
        e.useStoredSize = true;
        e.storedSize = storedSize;
        return e;
    };
    WriterEntry lyingExtra = StoredEntry("x.bin", Pattern(10));
    lyingExtra.useExtraLength = true;
    lyingExtra.extraLength = 60000;
    WriterEntry directoryWithData = DirectoryEntry("dir");
    directoryWithData.useStored = true;
    directoryWithData.stored = Pattern(100);

    struct Case {
        const char* what;
        WriterEntry entry;
        bool truncate; // cut the archive right after the entry's data
        int result;
        std::vector<std::string> boxes;
        bool nextExtracted;
    } cases[] = {
        {"stored size past the end of the file",
         lyingStored(0x7FFFFFF0u),
         false,
         0,
         {Box(2, 208, "t.bin")},
         false},
        {"stored size above 2 GiB",
         lyingStored(0xFFFFFFF0u),
         false,
         0,
         {Box(2, 208, "t.bin")},
         false},
        {"archive cut in the middle of the data",
         StoredEntry("t.bin", Pattern(70000)),
         true,
         0,
         {Box(2, 208, "t.bin")},
         false},
        {"archive cut in the middle of a large entry",
         StoredEntry("t.bin", Pattern(3 << 20)),
         true,
         0,
         {Box(2, 208, "t.bin")},
         false},
        {"extra field longer than the file", lyingExtra, false, 0, {Box(1, 206, "")}, false},
        {"a directory that claims data", directoryWithData, false, 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        writer.Add(c.entry);
        writer.Add(StoredEntry("next.txt", TextBytes("next")));
        Bytes bytes;
        ASSERT_TRUE(writer.Build(bytes));
        if (c.truncate)
            bytes.resize(bytes.size() / 2);
        ASSERT_TRUE(WriteWholeFile(run.archive, bytes));
        EXPECT_EQ(run.RunFile(), c.result);
        EXPECT_EQ(run.Boxes(), c.boxes);
        EXPECT_EQ(run.Exists("next.txt"), c.nextExtracted);
    }
}

// Entries of 1 MiB and more are copied from views of the archive, the rest
// chunk by chunk. Faults caught: the stream left in the wrong place after the
// views (the next entry's header misread), a view's last short write lost,
// steps not one per block, scrambled bytes copied from a view unscrambled.
TEST(ExtractionLoop, LargeStoredEntriesAreCopiedWhole)
{
    const uint32_t MiB = 1u << 20;
    struct Case {
        const char* what;
        uint32_t size;
        bool scramble;
    } cases[] = {
        {"one byte under a view", MiB - 1, false},
        {"the smallest entry that is mapped", MiB, false},
        {"two views, the second short", 8 * MiB + 3, false},
        {"scrambled, so read chunk by chunk", 2 * MiB + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        WriterEntry big = StoredEntry("big.bin", Pattern(c.size, 5));
        big.scramble = c.scramble;
        writer.Add(big);
        // Starts at an odd offset, wherever the first one ended.
        writer.Add(StoredEntry("second.bin", Pattern(MiB + 7, 6)));
        writer.Add(StoredEntry("next.txt", TextBytes("next")));
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        Bytes out;
        ASSERT_TRUE(run.Extracted("big.bin", out));
        EXPECT_TRUE(out == Pattern(c.size, 5));
        ASSERT_TRUE(run.Extracted("second.bin", out));
        EXPECT_TRUE(out == Pattern(MiB + 7, 6));
        ASSERT_TRUE(run.Extracted("next.txt", out));
        EXPECT_EQ(out, TextBytes("next"));
        std::vector<std::string> progress = run.display.ProgressAfter("big.bin");
        uint32_t blocks = (c.size + 32767) / 32768;
        ASSERT_EQ(progress.size(), blocks + 1);
        EXPECT_EQ(progress[0], "range:" + std::to_string(blocks));
        EXPECT_EQ(std::count(progress.begin(), progress.end(), "step"), static_cast<long>(blocks));
    }
}

// The user's stop, asked for while an entry's data is delivered: the run ends
// after the blocks delivered then, fails without a message, and the file is
// treated like one whose writing failed (a replaced file stays as it was, no
// temporary file is left). The decoder must end there too rather than decode
// the rest of the entry unseen: the progress steps tell.
TEST(ExtractionLoop, StopEndsTheRunAfterTheBlockDelivered)
{
    const uint32_t kBlock = 32768;
    struct Case {
        const char* what;
        uint32_t size;
        bool compressed;
        bool replacing;
        int stepsShown; // the block count delivered at the stop
    } cases[] = {
        {"stored, chunk by chunk", 5 * kBlock + 100, false, false, 2},
        {"stored from views, eight blocks a write", 3u << 20, false, false, 8},
        {"compressed", 6 * kBlock + 5, true, false, 2},
        {"stored, replacing a file", 5 * kBlock + 100, false, true, 2},
        {"compressed, replacing a file", 6 * kBlock + 5, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        const Bytes data = Pattern(c.size, 9);
        writer.Add(c.compressed ? CompressedEntry("big.bin", data, 6, 16)
                                : StoredEntry("big.bin", data));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        if (c.replacing) {
            ASSERT_NE(PlatformCreateDirectory(run.destination.c_str()), DirectoryFailed);
            ASSERT_TRUE(WriteWholeFile(run.Out("big.bin"), TextBytes("old")));
            run.ui.replaceAnswers.push_back(ReplaceYes);
        }
        run.display.stopAfterSteps = 2;
        EXPECT_EQ(run.Run(writer), 0);
        EXPECT_TRUE(run.ui.messages.empty());
        EXPECT_EQ(run.display.steps, c.stepsShown);
        EXPECT_FALSE(run.Exists("after.txt"));
        Bytes out;
        ASSERT_TRUE(run.Extracted("big.bin", out));
        if (c.replacing) {
            EXPECT_EQ(out, TextBytes("old"));
        } else {
            EXPECT_EQ(out.size(), static_cast<size_t>(c.stepsShown) * kBlock);
            EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
        }
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(NativePath(run.destination)))
            names.push_back(item.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>({"big.bin"}));
    }
}

TEST(ExtractionLoop, NamesThatClimbOutOfTheDestinationAreNotExtracted)
{
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "not solid");
        Extraction run;
        ArchiveWriter writer;
        writer.mainHeader.archiveFlags = solid ? 0x40 : 0;
        writer.Add(StoredEntry("..\\escaped.txt", TextBytes("outside")));
        writer.Add(StoredEntry("a\\..\\..\\escaped2.txt", TextBytes("outside")));
        writer.Add(StoredEntry("a/../../escaped3.txt", TextBytes("outside")));
        writer.Add(StoredEntry("a\\..\\inside.txt", TextBytes("inside")));
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_EQ(run.Boxes(), std::vector<std::string>({
                                   Box(2, 228, "..\\escaped.txt"),
                                   Box(2, 228, "a\\..\\..\\escaped2.txt"),
                                   Box(2, 228, "a/../../escaped3.txt"),
                               }));
        for (const char* name : {"escaped.txt", "escaped2.txt", "escaped3.txt"})
            EXPECT_FALSE(PlatformFileExists(run.folder.Path(name).c_str())) << name;
        Bytes out;
        ASSERT_TRUE(run.Extracted("inside.txt", out));
        EXPECT_EQ(out, TextBytes("inside"));
    }
}

#ifndef _WIN32
// /dev/full fails every write with "no space left on device".
TEST(ExtractionLoop, FailedWriteIsReportedOnceAndEndsTheRun)
{
    // Chunk by chunk, and from views a megabyte at a time.
    for (size_t size : {size_t{5 * 32768}, size_t{3 << 20}}) {
        SCOPED_TRACE(size);
        Extraction run;
        ArchiveWriter writer;
        writer.Add(StoredEntry("\\dev\\full", Pattern(size)));
        writer.Add(StoredEntry("next.txt", TextBytes("next")));
        run.ui.yesNoAnswer = true; // keep the stored absolute path
        EXPECT_EQ(run.Run(writer), 0);
        EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(3, 222, "\\dev\\full")}));
        EXPECT_FALSE(run.Exists("next.txt"));
    }
}
#endif

} // namespace
