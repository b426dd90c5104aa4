// Faults caught: a cut or lying archive that crashes, hangs, writes past the
// destination or ends without telling the user; names that climb out of the
// destination or that Windows would read as a device, a stream or another
// name; a compressed entry that never ends filling the disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/hostile/hostile_fixture.h"

namespace {

// The boxes a damaged archive may give, each naming what went wrong.
bool IsDamageBox(const RecordedMessage& m, const std::string& archive)
{
    for (int id : {204, 206, 208, 226}) {
        for (const std::string& argument : {std::string(""), std::string("a.txt"),
                                            std::string("b.txt"), std::string("c.txt"), archive}) {
            if (m.text == MessageText(id, argument))
                return true;
        }
    }
    return false;
}

void FillThreeEntries(ArchiveWriter& writer)
{
    writer.mainHeader.comment = "comment";
    WriterEntry a = StoredEntry("a.txt", Pattern(200, 1));
    AppendUtRecord(a.extra, 0x01D0000000000000ull, 0x01D0000000000000ull, 0x01D0000000000000ull);
    writer.Add(a);
    writer.Add(CompressedEntry("b.txt", TextBytes(std::string(1000, 'b') + "end"), 6, 1));
    writer.Add(StoredEntry("c.txt", TextBytes("last")));
}

TEST(Truncated, AtEveryByteTheRunEndsWithAClearMessageAndWritesOnlyInside)
{
    ArchiveWriter writer;
    FillThreeEntries(writer);
    Bytes whole;
    ASSERT_TRUE(writer.Build(whole));
    const Bytes aData = Pattern(200, 1);
    const size_t aStart =
        std::search(whole.begin(), whole.end(), aData.begin(), aData.end()) - whole.begin();
    ASSERT_LT(aStart, whole.size());
    // Every length: each record boundary and every place inside a header,
    // a name, an extra field or the data. A cut header, name or extra field
    // ends the walk with the reader's own message (an empty file ends it in
    // silence); a cut in the data always names the entry.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        HostileRun run;
        ASSERT_TRUE(WriteWholeFile(run.archive, Bytes(whole.begin(), whole.begin() + length)));
        run.RunFile();
        EXPECT_LE(run.ui.messages.size(), 2u);
        for (const RecordedMessage& m : run.ui.messages)
            EXPECT_TRUE(IsDamageBox(m, run.archive)) << m.text;
        if (length > aStart && length < aStart + aData.size()) {
            EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 208, "a.txt")}));
        }
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
    HostileRun run;
    ASSERT_TRUE(WriteWholeFile(run.archive, whole));
    EXPECT_EQ(run.RunFile(), 1);
    EXPECT_TRUE(run.ui.messages.empty());
}

TEST(LyingLengths, SizesAndLengthsPastTheEndOfTheFile)
{
    auto with = [](void (*lie)(WriterEntry&)) {
        WriterEntry e = StoredEntry("a.txt", Pattern(100));
        lie(e);
        return e;
    };
    struct Case {
        const char* what;
        WriterEntry entry;
        std::vector<std::string> boxes;
    } cases[] = {
        {"stored size past the end",
         with([](WriterEntry& e) { e.useStoredSize = true, e.storedSize = 0x10000000u; }),
         {Box(2, 208, "a.txt")}},
        {"stored size of 4 GiB - 1",
         with([](WriterEntry& e) { e.useStoredSize = true, e.storedSize = 0xFFFFFFFFu; }),
         {Box(2, 208, "a.txt")}},
        {"name length past the end",
         with([](WriterEntry& e) { e.useNameLength = true, e.nameLength = 0xFFFF; }),
         {Box(1, 206, "")}},
        {"extra length past the end",
         with([](WriterEntry& e) { e.useExtraLength = true, e.extraLength = 0xFFFF; }),
         {Box(1, 206, "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileRun run;
        ArchiveWriter writer;
        writer.Add(c.entry);
        ASSERT_TRUE(run.Write(writer));
        run.RunFile();
        EXPECT_EQ(run.Boxes(), c.boxes);
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

TEST(LongNames, At259And260And65535Bytes)
{
    // 259 bytes fit a header but not the destination in front of them: the
    // entry is passed over with a warning that names it and the run goes on;
    // 260 and more leave the entry nameless, and it is passed over in step,
    // with a warning that names its head.
    const std::string n259(259, 'n'), n260(260, 'm'), n65535(65535, 'k');
    struct Case {
        const std::string* name;
        std::vector<std::string> boxes;
        bool afterExtracted;
    } cases[] = {
        {&n259, {Box(2, 231, n259)}, true},
        {&n260, {Box(2, 231, std::string(256, 'm') + "...")}, true},
        {&n65535, {Box(2, 231, std::string(256, 'k') + "...")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name->size());
        HostileRun run;
        ArchiveWriter writer;
        writer.Add(StoredEntry(*c.name, Pattern(50)));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        ASSERT_TRUE(run.Write(writer));
        run.RunFile();
        EXPECT_EQ(run.Boxes(), c.boxes);
        Bytes out;
        EXPECT_EQ(run.Extracted("after.txt", out), c.afterExtracted);
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

TEST(LyingExtraFields, TheEntryIsStillExtractedAndTheNextOneFound)
{
    Bytes claimsMore;
    AppendSubRecord(claimsMore, 0x5455, Bytes(24, 0x11));
    claimsMore[2] = 0xFF; // 255 data bytes said, 24 there
    Bytes truncatedHeader = {0x55, 0x54, 0x18};
    Bytes zeroLengthTags;
    for (int i = 0; i < 100; ++i)
        AppendSubRecord(zeroLengthTags, 0x5455, {});
    Bytes hugeTimes;
    AppendUtRecord(hugeTimes, ~0ull, ~0ull, ~0ull);
    for (const Bytes* extra : {&claimsMore, &truncatedHeader, &zeroLengthTags, &hugeTimes}) {
        SCOPED_TRACE(extra->size());
        HostileRun run;
        ArchiveWriter writer;
        WriterEntry e = StoredEntry("a.txt", TextBytes("data"));
        e.extra = *extra;
        writer.Add(e);
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        EXPECT_EQ(run.Run(writer), 1);
        Bytes out;
        ASSERT_TRUE(run.Extracted("a.txt", out));
        EXPECT_EQ(out, TextBytes("data"));
        EXPECT_TRUE(run.Extracted("after.txt", out));
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

TEST(HostileNames, RefusedWithTheirMessageAndNothingLandsOutside)
{
    struct Case {
        const char* name;
        int stringId; // 228 leaves the destination, 230 unsafe under Windows, 0 extracted
        const char* extractedAs;
    } cases[] = {
        {"..\\..\\x", 228, nullptr},
        {"a\\..\\..\\x", 228, nullptr},
        {"a/..\\../x", 228, nullptr},
        {"a\\b/../..\\../x", 228, nullptr},
        {"C:", 228, nullptr},
        {"C:x", 228, nullptr},
        {"CON", 230, nullptr},
        {"NUL", 230, nullptr},
        {"sub\\nul.txt", 230, nullptr},
        {"com1", 230, nullptr},
        {"name.", 230, nullptr},
        {"name ", 230, nullptr},
        {"dir. \\x", 230, nullptr},
        {"file.txt:stream", 230, nullptr},
        {"ab:c", 230, nullptr},
        {"a:b", 228, nullptr}, // "a:" is a drive
        {"console.txt", 0, "console.txt"},
        {"a.b\\.\\c", 0, "a.b\\c"},
        {"C:\\x\\..\\y.txt", 0, "y.txt"}, // the stored-path question, answered No
        // "/" separates as "\\" does, in the guard and in the join alike: read
        // as one name, "a/b" gave ".." one level fewer to undo, and the
        // second ".." climbed out.
        {"a/b\\..\\..\\x.txt", 0, "x.txt"},
        {"a/b/c\\..\\..\\..\\x.txt", 0, "x.txt"},
        {"a/b\\..\\..\\..\\x.txt", 228, nullptr},
        {"a//b.txt", 0, "a\\b.txt"},
        {"/x.txt", 0, "x.txt"}, // rooted; the question, answered No
        {"//server/share/x.txt", 0, "server\\share\\x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileRun run;
        run.ui.yesNoAnswer = false;
        ArchiveWriter writer;
        writer.Add(StoredEntry(c.name, TextBytes("payload")));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        EXPECT_EQ(run.Run(writer), 1);
        if (c.stringId != 0)
            EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, c.stringId, c.name)}));
        else
            EXPECT_TRUE(run.ui.messages.empty());
        Bytes out;
        if (c.extractedAs != nullptr) {
            ASSERT_TRUE(run.Extracted(c.extractedAs, out));
            EXPECT_EQ(out, TextBytes("payload"));
        }
        // The walk goes on after a refused name.
        EXPECT_TRUE(run.Extracted("after.txt", out));
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

TEST(HostileNames, NetworkAndDeviceNamesAreRefusedEvenWhenStoredPathsAreKept)
{
    for (const char* name :
         {"\\\\server\\share\\x.txt", "//server/share/x.txt", "\\\\?\\C:\\x.txt", "\\\\.\\nul"}) {
        SCOPED_TRACE(name);
        HostileRun run;
        run.ui.yesNoAnswer = true;
        ArchiveWriter writer;
        writer.Add(StoredEntry(name, TextBytes("payload")));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 228, name)}));
        Bytes out;
        EXPECT_TRUE(run.Extracted("after.txt", out));
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

TEST(DamagedVolumes, EmptyOrForeignNextVolumeEndsTheSplitEntryWithItsWarning)
{
    // The reader keeps no mark of which archive a volume belongs to: a
    // foreign next volume is only found out by the split entry's CRC.
    auto split = [](uint32_t seed, std::vector<Bytes>& volumes) {
        ArchiveWriter writer;
        writer.Add(StoredEntry("big.bin", Pattern(50000, seed)));
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        return writer.BuildVolumesAt({{0, 20000}}, volumes);
    };
    std::vector<Bytes> ours, theirs;
    ASSERT_TRUE(split(1, ours));
    ASSERT_TRUE(split(2, theirs));
    ASSERT_EQ(ours.size(), 2u);
    struct Case {
        const char* what;
        Bytes second;
        std::vector<std::string> boxes;
    } cases[] = {
        // The search for the main header meets the end of the empty file.
        {"empty next volume", {}, {Box(1, 206, ""), Box(2, 208, "big.bin")}},
        {"next volume of another archive", theirs[1], {Box(2, 208, "big.bin")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileRun run;
        std::vector<std::string> paths = VolumePaths(run.archive, 2);
        ASSERT_EQ(paths.size(), 2u);
        ASSERT_TRUE(WriteWholeFile(paths[0], ours[0]));
        ASSERT_TRUE(WriteWholeFile(paths[1], c.second));
        run.RunFile();
        EXPECT_EQ(run.Boxes(), c.boxes);
        EXPECT_FALSE(run.Exists("after.txt"));
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

TEST(EndlessStream, GarbageThatNeverEndsStopsSoonAfterItsStoredBytes)
{
    // A few stored bytes that are no valid stream, with a claimed size of
    // 2 GiB: past its stored bytes the decoder is fed zeros, and only
    // noticing that ends the entry before it fills the disk.
    for (int order : {2, 6, 16}) {
        SCOPED_TRACE(order);
        HostileRun run;
        ArchiveWriter writer;
        WriterEntry e = CompressedEntry("a.txt", TextBytes("x"), order, 1);
        e.useStored = true;
        e.stored = Pattern(64, static_cast<uint32_t>(order));
        e.useUnpackedSize = true;
        e.unpackedSize = 0x7FFFFFFFu;
        writer.Add(e);
        writer.Add(StoredEntry("after.txt", TextBytes("after")));
        ASSERT_TRUE(run.Write(writer));
        run.RunFile();
        EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(2, 208, "a.txt")}));
        Bytes out;
        ASSERT_TRUE(run.Extracted("a.txt", out));
        EXPECT_LT(out.size(), 1u << 20);
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}

} // namespace
