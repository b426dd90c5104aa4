// The packer's streaming writer, read back record by record.
// Faults caught: a header left with its placeholder sizes or CRC; a split
// entry whose parts lack the continuation bit, carry another CRC than the
// whole entry's, or are too short for the reader to follow (it moves to the
// next volume at most once per 32 KiB chunk); a volume over its size; a
// volume that ends between entries without the volume-end header; a volume
// without its own main header; the comment repeated after the first volume;
// temporary files left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "archive/crc32.h"
#include "archive/records.h"
#include "tests/pathutil/test_folder.h"
#include "tests/support/recording_ui.h"
#include "tools/mrvpack/volume_set.h"

namespace {

Bytes ReadAll(const std::string& path)
{
    Bytes bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return bytes;
}

struct Record {
    uint32_t volume;
    uint32_t crc, storedSize, unpackedSize;
    uint8_t flags;
    std::string name;
    Bytes stored;
};

struct Volume {
    std::string comment;
    std::vector<Record> records;
    bool endRecord = false;
};

// A reader of our own, as plain as the format: main header, local headers
// with their data, end record.
bool ParseVolume(const Bytes& bytes, size_t start, uint32_t index, Volume& volume)
{
    size_t at = start;
    if (bytes.size() < at + kMainHeaderSize || LoadU32(&bytes[at]) != kMainHeaderSignature)
        return false;
    uint16_t extra = LoadU16(&bytes[at + 29]);
    uint16_t comment = LoadU16(&bytes[at + 31]);
    at += kMainHeaderSize + extra;
    volume.comment.assign(bytes.begin() + at, bytes.begin() + at + comment);
    at += comment;
    while (at + 4 <= bytes.size()) {
        uint32_t signature = LoadU32(&bytes[at]);
        if (signature == kEndRecordSignature) {
            volume.endRecord = true;
            return at + 4 == bytes.size();
        }
        if (signature != kLocalHeaderSignature || at + kLocalHeaderSize > bytes.size())
            return false;
        const uint8_t* h = &bytes[at];
        Record record;
        record.volume = index;
        record.crc = LoadU32(h + 12);
        record.storedSize = LoadU32(h + 16);
        record.unpackedSize = LoadU32(h + 20);
        record.flags = h[27];
        uint16_t nameLength = LoadU16(h + 32);
        uint16_t extraLength = LoadU16(h + 34);
        at += kLocalHeaderSize;
        record.name.assign(bytes.begin() + at, bytes.begin() + at + nameLength);
        at += nameLength + extraLength;
        if (at + record.storedSize > bytes.size())
            return false;
        record.stored.assign(bytes.begin() + at, bytes.begin() + at + record.storedSize);
        at += record.storedSize;
        volume.records.push_back(record);
    }
    // A volume that is not the last ends with a part that continues or with
    // a volume-end header, and nothing after it.
    return at == bytes.size();
}

Bytes Pattern(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    uint32_t x = seed;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

EntryHeader Header(const std::string& name)
{
    EntryHeader header;
    header.name = name;
    header.attributes = 0x20;
    return header;
}

struct Written {
    std::string name;
    Bytes data;
};

TEST(VolumeSet, SplitEntriesAndVolumeEndsAreWhatTheReaderFollows)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    ArchiveSettings settings;
    settings.path = NativePath(folder.Path("set.mrv"));
    settings.volumeSize = 65536;
    settings.comment = "first volume only";
    settings.prefix = Bytes(1000, 'P');

    // A large entry over several volumes, written in uneven pieces; small
    // entries that split with short first parts; header-only entries until
    // one no longer fits and the volume ends between entries; a last split.
    std::vector<Written> entries = {{"big", Pattern(200000, 1)}};
    for (int i = 0; i < 12; ++i)
        entries.push_back({"small" + std::to_string(i), Pattern(5000, 10 + i)});
    for (int i = 0; i < 2000; ++i)
        entries.push_back({"empty" + std::to_string(i), Bytes()});
    entries.push_back({"tail", Pattern(70000, 99)});

    VolumeSet volumes;
    ASSERT_TRUE(volumes.Open(settings)) << volumes.Error();
    for (const Written& entry : entries) {
        ASSERT_TRUE(volumes.BeginEntry(Header(entry.name), !entry.data.empty())) << volumes.Error();
        size_t at = 0;
        size_t piece = 777;
        while (at < entry.data.size()) {
            size_t n = std::min(piece, entry.data.size() - at);
            ASSERT_TRUE(volumes.WriteData(&entry.data[at], n)) << volumes.Error();
            at += n;
            piece = piece * 3 % 40000 + 1;
        }
        ASSERT_TRUE(volumes.EndEntry(
            Crc32Update(0, entry.data.data(), static_cast<uint32_t>(entry.data.size())),
            static_cast<uint32_t>(entry.data.size())));
    }
    ASSERT_TRUE(volumes.Finish()) << volumes.Error();

    const std::vector<std::string>& names = volumes.Volumes();
    ASSERT_GE(names.size(), 5u);
    std::vector<Record> records;
    for (uint32_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(names[i], VolumeName(settings.path, i));
        Bytes bytes = ReadAll(names[i]);
        EXPECT_LE(bytes.size(), settings.volumeSize);
        Volume volume;
        ASSERT_TRUE(ParseVolume(bytes, i == 0 ? settings.prefix.size() : 0, i, volume));
        EXPECT_EQ(volume.comment, i == 0 ? settings.comment : "");
        bool last = i + 1 == names.size();
        EXPECT_EQ(volume.endRecord, last);
        ASSERT_FALSE(volume.records.empty());
        if (!last) {
            EXPECT_NE(volume.records.back().flags & (kEntryContinues | kEntryVolumeEnd), 0);
        }
        records.insert(records.end(), volume.records.begin(), volume.records.end());
    }

    // Join the parts back into entries as the reader does.
    size_t r = 0;
    bool sawVolumeEnd = false;
    for (const Written& entry : entries) {
        SCOPED_TRACE(entry.name);
        while (r < records.size() && (records[r].flags & kEntryVolumeEnd) != 0) {
            EXPECT_TRUE(records[r].name.empty());
            EXPECT_EQ(records[r].storedSize, 0u);
            sawVolumeEnd = true;
            ++r;
        }
        ASSERT_LT(r, records.size());
        uint32_t crc = Crc32Update(0, entry.data.data(), static_cast<uint32_t>(entry.data.size()));
        Bytes joined;
        size_t first = r;
        for (;;) {
            const Record& part = records[r];
            EXPECT_EQ(part.name, entry.name);
            EXPECT_EQ(part.crc, crc);
            EXPECT_EQ(part.unpackedSize, entry.data.size());
            if (r != first) {
                EXPECT_EQ(part.volume, records[r - 1].volume + 1);
            }
            joined.insert(joined.end(), part.stored.begin(), part.stored.end());
            bool continues = (part.flags & kEntryContinues) != 0;
            if (r != first && continues) {
                EXPECT_GT(part.storedSize, 32768u) << "a middle part the reader cannot cross";
            }
            EXPECT_GT(part.storedSize + (entry.data.empty() ? 1u : 0u), 0u);
            ++r;
            if (!continues)
                break;
            ASSERT_LT(r, records.size());
        }
        EXPECT_TRUE(joined == entry.data);
    }
    EXPECT_EQ(r, records.size());
    EXPECT_TRUE(sawVolumeEnd) << "the small entries should have ended a volume between entries";

    // Only the volumes remain in the folder.
    size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(NativePath(folder.Path())))
        files += item.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, names.size());
}

TEST(VolumeSet, AbortLeavesNothingAndKeepsAnEarlierFile)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    std::string path = NativePath(folder.Path("keep.mrv"));
    FILE* earlier = fopen(path.c_str(), "wb");
    ASSERT_NE(earlier, nullptr);
    fputs("earlier", earlier);
    fclose(earlier);
    {
        ArchiveSettings settings;
        settings.path = path;
        VolumeSet volumes;
        ASSERT_TRUE(volumes.Open(settings));
        ASSERT_TRUE(volumes.BeginEntry(Header("x"), true));
        Bytes data = Pattern(1000, 3);
        ASSERT_TRUE(volumes.WriteData(data.data(), data.size()));
        // Gone out of scope without Finish: as after a failure.
    }
    Bytes kept = ReadAll(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "earlier");
    size_t files = 0;
    for (const auto& item : std::filesystem::directory_iterator(NativePath(folder.Path())))
        files += item.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST(VolumeSet, RefusesVolumesTooSmallForAContinuation)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    ArchiveSettings settings;
    settings.path = NativePath(folder.Path("small.mrv"));
    settings.volumeSize = 40000;
    VolumeSet volumes;
    EXPECT_FALSE(volumes.Open(settings));
    EXPECT_NE(volumes.Error().find("65536"), std::string::npos) << volumes.Error();
}

} // namespace
