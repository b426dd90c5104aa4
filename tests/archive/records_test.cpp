// The records' bytes and fields, both ways, against bytes spelled out by hand
// from the format's tables (not made by the writer, which uses the same
// functions and would agree with any mistake of theirs).
// Faults caught: a field read from or written to the wrong offset or with
// the wrong width; two fields swapped; the high and low halves of a "UT" time
// swapped; a decoder that takes another record's signature or reads past its
// record; a code-page record looked for past its block, inside another
// record's data, or taken at a size other than its own; coding parameters or stamps split at the
// wrong bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "archive/records.h"

namespace {

// Every field holds a value whose bytes differ from its neighbours'.
const uint8_t kLocalBytes[kLocalHeaderSize] = {
    0x4D, 0x56, 0x03, 0x04, // signature
    0xD4, 0xC3, 0xB2, 0xA1, // coding parameters 0xA1B2C3D4
    0x4D, 0x7A, 0x3C, 0x30, // stamp 0x303C7A4D
    0xEF, 0xBE, 0xAD, 0xDE, // CRC 0xDEADBEEF
    0x03, 0x02, 0x01, 0x00, // stored size 0x00010203
    0x0D, 0x0C, 0x0B, 0x0A, // unpacked size 0x0A0B0C0D
    0x11,                   // reserved byte
    0x01,                   // method
    0x22,                   // second reserved byte
    0x05,                   // entry flags
    0x21, 0x23, 0x01, 0x00, // attributes 0x00012321
    0x03, 0x01,             // name length 0x0103
    0xFE, 0xFF,             // extra length 0xFFFE
    0x44, 0x33,             // reserved word 0x3344
};

const uint8_t kMainBytes[kMainHeaderSize] = {
    0x4D, 0x56, 0x01, 0x02, // signature
    0x01, 0x00,             // version 1
    0x44, 0x33, 0x22, 0x11, // archive stamp 0x11223344
    0x88, 0x77, 0x66, 0x55, // second archive stamp 0x55667788
    0x99,                   // reserved byte
    0x40, 0x00,             // archive flags: solid
    0xBB, 0xAA, 0xDD, 0xCC, // reserved words 0xAABB, 0xCCDD
    0x04, 0x03, 0x02, 0x01, // reserved longs 0x01020304,
    0x08, 0x07, 0x06, 0x05, //   0x05060708
    0x07, 0x00,             // extra block length 7
    0x34, 0x12,             // comment length 0x1234
};

// A copy on the heap of exactly the record's size, so that a sanitizer sees
// any read past it.
struct HeapCopy {
    HeapCopy(const uint8_t* bytes, size_t size) : data(new uint8_t[size])
    {
        memcpy(data, bytes, size);
    }
    ~HeapCopy() { delete[] data; }
    uint8_t* data;
};

TEST(Records, LocalHeaderFieldsAtTheirOffsetsBothWays)
{
    HeapCopy raw(kLocalBytes, sizeof kLocalBytes);
    LocalHeader h = LocalHeader();
    ASSERT_TRUE(DecodeLocalHeader(raw.data, h));
    EXPECT_EQ(h.codingParameters, 0xA1B2C3D4u);
    EXPECT_EQ(h.stamp, 0x303C7A4Du);
    EXPECT_EQ(h.crc, 0xDEADBEEFu);
    EXPECT_EQ(h.storedSize, 0x00010203u);
    EXPECT_EQ(h.unpackedSize, 0x0A0B0C0Du);
    EXPECT_EQ(h.reservedByte, 0x11);
    EXPECT_EQ(h.method, kMethodCompressed);
    EXPECT_EQ(h.secondReservedByte, 0x22);
    EXPECT_EQ(h.entryFlags, kEntryScrambled | kEntryContinues);
    EXPECT_EQ(h.attributes, 0x00012321u);
    EXPECT_EQ(h.nameLength, 0x0103);
    EXPECT_EQ(h.extraLength, 0xFFFE);
    EXPECT_EQ(h.reservedWord, 0x3344);

    uint8_t encoded[kLocalHeaderSize];
    memset(encoded, 0xEE, sizeof encoded);
    EncodeLocalHeader(h, encoded);
    EXPECT_EQ(0, memcmp(encoded, kLocalBytes, sizeof encoded));
}

TEST(Records, MainHeaderFieldsAtTheirOffsetsBothWays)
{
    HeapCopy raw(kMainBytes, sizeof kMainBytes);
    MainHeader h = MainHeader();
    ASSERT_TRUE(DecodeMainHeader(raw.data, h));
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.archiveStamp, 0x11223344u);
    EXPECT_EQ(h.secondArchiveStamp, 0x55667788u);
    EXPECT_EQ(h.reservedByte, 0x99);
    EXPECT_EQ(h.archiveFlags, kArchiveSolid);
    EXPECT_EQ(h.reservedWords[0], 0xAABB);
    EXPECT_EQ(h.reservedWords[1], 0xCCDD);
    EXPECT_EQ(h.reservedLongs[0], 0x01020304u);
    EXPECT_EQ(h.reservedLongs[1], 0x05060708u);
    EXPECT_EQ(h.extraLength, 7);
    EXPECT_EQ(h.commentLength, 0x1234);
    EXPECT_EQ(h.extraBlock, nullptr); // the blocks are not part of the fixed bytes
    EXPECT_EQ(h.comment, nullptr);

    uint8_t encoded[kMainHeaderSize];
    memset(encoded, 0xEE, sizeof encoded);
    EncodeMainHeader(h, encoded);
    EXPECT_EQ(0, memcmp(encoded, kMainBytes, sizeof encoded));
}

TEST(Records, EachDecoderTakesOnlyItsOwnSignature)
{
    // A record's bytes under another record's signature: refused, and the
    // fields keep what they held.
    uint8_t local[kLocalHeaderSize];
    memcpy(local, kLocalBytes, sizeof local);
    memcpy(local, kMainBytes, kSignatureSize);
    LocalHeader h = LocalHeader();
    h.crc = 0x12345678;
    EXPECT_FALSE(DecodeLocalHeader(local, h));
    EXPECT_EQ(h.crc, 0x12345678u);

    uint8_t main[kMainHeaderSize];
    memcpy(main, kMainBytes, sizeof main);
    memcpy(main, kLocalBytes, kSignatureSize);
    MainHeader m = MainHeader();
    m.version = 77;
    EXPECT_FALSE(DecodeMainHeader(main, m));
    EXPECT_EQ(m.version, 77);

    const uint8_t end[kEndRecordSize] = {0x4D, 0x56, 0x05, 0x06};
    EXPECT_TRUE(DecodeEndRecord(end));
    const uint8_t notEnd[][kEndRecordSize] = {
        {0x4D, 0x56, 0x05, 0x07}, {0x4D, 0x56, 0x03, 0x04}, {0x4D, 0x56, 0x01, 0x02}, {0, 0, 0, 0}};
    for (const auto& bytes : notEnd)
        EXPECT_FALSE(DecodeEndRecord(bytes));
    uint8_t encoded[kEndRecordSize] = {};
    EncodeEndRecord(encoded);
    EXPECT_EQ(0, memcmp(encoded, end, sizeof end));
}

TEST(Records, UtTimesStoredHighHalfFirst)
{
    const FileTime times[3] = {0x0102030405060708ull, 0x1112131415161718ull, 0x01C3E5B1F9D58D00ull};
    const uint8_t bytes[kUtDataSize] = {
        0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05, // time 1
        0x14, 0x13, 0x12, 0x11, 0x18, 0x17, 0x16, 0x15, // time 2
        0xB1, 0xE5, 0xC3, 0x01, 0x00, 0x8D, 0xD5, 0xF9, // time 3, the write time
    };
    HeapCopy raw(bytes, sizeof bytes);
    FileTime decoded[3] = {};
    DecodeUtRecord(raw.data, decoded);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(decoded[i], times[i]) << i;
    EXPECT_EQ(decoded[kUtWriteTime], times[2]);

    uint8_t encoded[kUtDataSize] = {};
    EncodeUtRecord(times, encoded);
    EXPECT_EQ(0, memcmp(encoded, bytes, sizeof bytes));

    uint8_t header[kSubRecordHeaderSize] = {};
    EncodeSubRecordHeader(kUtTag, kUtDataSize, header);
    const uint8_t utHeader[kSubRecordHeaderSize] = {'U', 'T', 24, 0};
    EXPECT_EQ(0, memcmp(header, utHeader, sizeof header));
}

TEST(Records, CodePageRecordInTheMainHeadersExtraBlock)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> block;
        uint32_t codePage;
    } cases[] = {
        {"no block", {}, 0},
        {"UTF-8 alone", {'C', 'P', 2, 0, 0xE9, 0xFD}, 65001},
        {"after other tags",
         {'X', 'Y', 0, 0, 'U', 'T', 3, 0, 1, 2, 3, 'C', 'P', 2, 0, 0xE3, 0x04},
         1251},
        // The bytes "CP" inside another record's data are not a record.
        {"inside another record", {'X', 'Y', 6, 0, 'C', 'P', 2, 0, 0xE4, 0x04}, 0},
        {"code page 0", {'C', 'P', 2, 0, 0, 0}, 0},
        {"one data byte", {'C', 'P', 1, 0, 0xE4, 'X', 'Y', 0, 0}, 0},
        {"three data bytes", {'C', 'P', 3, 0, 0xE4, 0x04, 0}, 0},
        {"data cut by the block's end", {'C', 'P', 2, 0, 0xE4}, 0},
        {"header cut by the block's end", {'X', 'Y', 0, 0, 'C', 'P', 2}, 0},
        {"an earlier record claims more than the block",
         {'X', 'Y', 7, 0, 'C', 'P', 2, 0, 0xE4, 0x04},
         0},
        {"the first of two decides",
         {'C', 'P', 2, 0, 0xE3, 0x04, 'C', 'P', 2, 0, 0xE9, 0xFD},
         1251},
        {"a damaged record after it", {'C', 'P', 2, 0, 0xE4, 0x04, 'X', 'Y', 9, 0}, 1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.block.empty()) {
            EXPECT_EQ(ParseCodePageRecord(nullptr, 0), c.codePage);
            continue;
        }
        HeapCopy raw(c.block.data(), c.block.size());
        EXPECT_EQ(ParseCodePageRecord(raw.data, static_cast<uint32_t>(c.block.size())), c.codePage);
    }

    uint8_t encoded[kCodePageRecordSize] = {};
    EncodeCodePageRecord(65001, encoded);
    const uint8_t utf8Record[kCodePageRecordSize] = {'C', 'P', 2, 0, 0xE9, 0xFD};
    EXPECT_EQ(0, memcmp(encoded, utf8Record, sizeof encoded));
}

TEST(Records, CodingParametersBothWays)
{
    struct Case {
        uint32_t parameters;
        int order;
        uint32_t mib;
        uint32_t made; // what MakeCodingParameters gives for order and mib
    } cases[] = {
        {0x00000000, 1, 1, 0x000},
        {0x0000000F, 16, 1, 0x00F},
        {0x00000FF5, 6, 256, 0xFF5},
        {0x00000104, 5, 17, 0x104},
        // Bits 12 and up mean nothing.
        {0xABCDE1F5, 6, 32, 0x1F5},
        {0xFFFFF000, 1, 1, 0x000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        EXPECT_EQ(CodingOrder(c.parameters), c.order);
        EXPECT_EQ(CodingModelMiB(c.parameters), c.mib);
        EXPECT_EQ(MakeCodingParameters(c.order, c.mib), c.made);
    }
}

TEST(Records, StampsAndTheEntrysWriteTime)
{
    // 2004-01-28 15:18:26 UTC.
    const uint32_t stamp = 0x303C7A4D;
    const FileTime time = 127197767060000000ull;
    FileTime converted = 0;
    ASSERT_TRUE(StampToFileTime(stamp, &converted));
    EXPECT_EQ(converted, time);
    EXPECT_EQ(FileTimeToStamp(time), stamp);
    // A stamp counts seconds by two: 15:18:27.5 has the same one.
    EXPECT_EQ(FileTimeToStamp(time + 15000000), stamp);
    // Before 1980 there is no stamp; day 0 is no date.
    EXPECT_EQ(FileTimeToStamp(119600064000000000ull - 1), 0u);
    EXPECT_FALSE(StampToFileTime(0x30207A4D, &converted));

    // The "UT" write time wins over the stamp, even an unusable stamp.
    const FileTime ut[3] = {1, 2, 130000000000000000ull};
    FileTime write = 0;
    EXPECT_TRUE(EntryWriteTime(stamp, ut, &write));
    EXPECT_EQ(write, ut[kUtWriteTime]);
    EXPECT_TRUE(EntryWriteTime(0, ut, &write));
    EXPECT_EQ(write, ut[kUtWriteTime]);
    EXPECT_TRUE(EntryWriteTime(stamp, nullptr, &write));
    EXPECT_EQ(write, time);
    EXPECT_FALSE(EntryWriteTime(0, nullptr, &write));
}

} // namespace
