// The records of the container format, for the reader and the writers alike:
// signatures, sizes, field offsets, and the functions that turn a record's
// bytes into its fields and back. Every integer in the file is little-endian
// and is assembled byte by byte, so nothing here depends on the host's byte
// order or on how the compiler lays out these structures.
//
// A volume is a main header (with its extra block and comment), then for each
// entry a local header, its name, its extra field and its stored data, then
// the end record. There is no directory: a reader walks the local headers one
// after the other.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// ---- signatures: "MV" and two record-type bytes ----

enum : uint32_t {
    kMainHeaderSignature = 0x0201564D,  // "MV" 01 02
    kLocalHeaderSignature = 0x0403564D, // "MV" 03 04
    kEndRecordSignature = 0x0605564D,   // "MV" 05 06
};

// The byte the scan for an appended archive stops at to look for a signature.
enum : uint8_t { kSignatureFirstByte = kMainHeaderSignature & 0xFF };
// The scan gives up after this many steps: one per byte read, and one more
// for each signature's first byte that starts no signature. The packer
// checks against it that a stub leaves its archive findable.
enum : uint32_t { kScanStepLimit = 100000 };

// ---- sizes ----

enum {
    kSignatureSize = 4,
    kMainHeaderSize = 33,  // signature included; the extra block and comment follow
    kLocalHeaderSize = 38, // signature included; the name and extra field follow
    kEndRecordSize = 4,    // the signature alone
    kMaxNameLength = 259,  // longer names are passed over and leave the entry nameless
};

// ---- field offsets, counted from the signature's first byte ----

enum MainHeaderOffset {
    kMainVersionOffset = 4,
    kMainArchiveStampOffset = 6,
    kMainSecondArchiveStampOffset = 10,
    kMainReservedByteOffset = 14,
    kMainArchiveFlagsOffset = 15,
    kMainReservedWordsOffset = 17, // two 16-bit words
    kMainReservedLongsOffset = 21, // two 32-bit words
    kMainExtraLengthOffset = 29,
    kMainCommentLengthOffset = 31,
};

enum LocalHeaderOffset {
    kLocalCodingParametersOffset = 4,
    kLocalStampOffset = 8,
    kLocalCrcOffset = 12,
    kLocalStoredSizeOffset = 16,
    kLocalUnpackedSizeOffset = 20,
    kLocalReservedByteOffset = 24,
    kLocalMethodOffset = 25,
    kLocalSecondReservedByteOffset = 26,
    kLocalEntryFlagsOffset = 27,
    kLocalAttributesOffset = 28,
    kLocalNameLengthOffset = 32,
    kLocalExtraLengthOffset = 34,
    kLocalReservedWordOffset = 36,
};

// The extra field is a sequence of sub-records: a 16-bit tag, a 16-bit data
// length, the data.
enum {
    kSubRecordTagOffset = 0,
    kSubRecordLengthOffset = 2,
    kSubRecordHeaderSize = 4,
    kUtTag = 0x5455,  // "UT": the three file times of an entry
    kUtDataSize = 24, // three times of two 32-bit halves, the high half first
    kUtWriteTime = 2, // the last-write time is the third
};

// The main header's extra block holds sub-records of the same layout. "CP"
// names the code page of the entry names and the comment, a 16-bit Windows
// code page number (65001 for UTF-8). An archive without it is in the legacy
// ANSI code page of the machine that reads it, as archives always were.
enum {
    kCodePageTag = 0x5043, // "CP"
    kCodePageDataSize = 2,
    kCodePageRecordSize = kSubRecordHeaderSize + kCodePageDataSize,
};

// ---- field values ----

// Main header versions this reader takes; a later one is refused.
enum : uint16_t { kNewestVersion = 1 };

// archiveFlags
enum : uint16_t { kArchiveSolid = 0x40 };

// entryFlags
enum : uint8_t {
    kEntryScrambled = 0x01,
    kEntryContinues = 0x04, // the stored data goes on in the next volume
    kEntryVolumeEnd = 0x08, // not an entry: the next one starts the next volume
};

enum : uint8_t { kMethodStored = 0, kMethodCompressed = 1 };

// ---- the records ----

// The fields called reserved are carried from the bytes and back but mean
// nothing to this program; the writers leave them 0.
struct MainHeader {
    uint16_t version;
    uint32_t archiveStamp; // DOS stamps of the archive, kept, never applied
    uint32_t secondArchiveStamp;
    uint8_t reservedByte;
    uint16_t archiveFlags;
    uint16_t reservedWords[2];
    uint32_t reservedLongs[2];
    uint16_t extraLength;
    uint16_t commentLength;
    uint8_t* extraBlock; // owned by the reader; not part of the fixed bytes
    char* comment;       // owned by the reader, with a terminating zero added
};

struct LocalHeader {
    uint32_t codingParameters; // see CodingOrder and CodingModelMiB
    uint32_t stamp;            // last-write time, a DOS stamp read as UTC
    uint32_t crc;              // of the whole entry's unpacked data
    uint32_t storedSize;       // of this volume's part
    uint32_t unpackedSize;
    uint8_t reservedByte;
    uint8_t method;
    uint8_t secondReservedByte;
    uint8_t entryFlags;
    uint32_t attributes;
    uint16_t nameLength;
    uint16_t extraLength;
    uint16_t reservedWord;
    uint8_t* extraField; // owned by the reader; not part of the fixed bytes
    char name[kMaxNameLength + 1];
    // The first bytes of a name too long to be used (nameLength above
    // kMaxNameLength, `name` then empty): they tell the user which entry was
    // passed over.
    char longNameHead[kMaxNameLength + 1];
};

inline uint16_t LoadU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t LoadU32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void StoreU16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreU32(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The fixed bytes of each record, signature included. A decoder returns
// false, leaving the fields alone, when the signature is not its record's;
// it reads nothing past the record's size. The encoders write the fixed
// bytes only: the blocks, name and extra field that follow are the caller's.
bool DecodeMainHeader(const uint8_t raw[kMainHeaderSize], MainHeader& header);
void EncodeMainHeader(const MainHeader& header, uint8_t raw[kMainHeaderSize]);
bool DecodeLocalHeader(const uint8_t raw[kLocalHeaderSize], LocalHeader& header);
void EncodeLocalHeader(const LocalHeader& header, uint8_t raw[kLocalHeaderSize]);
// The end record has no fields: decoding it is recognizing it.
bool DecodeEndRecord(const uint8_t raw[kEndRecordSize]);
void EncodeEndRecord(uint8_t raw[kEndRecordSize]);

// A sub-record's tag and data length.
void EncodeSubRecordHeader(uint16_t tag, uint16_t dataLength, uint8_t raw[kSubRecordHeaderSize]);
// The data of a "UT" sub-record: times 1, 2 and 3 (3 is the last-write time).
void DecodeUtRecord(const uint8_t data[kUtDataSize], FileTime times[3]);
void EncodeUtRecord(const FileTime times[3], uint8_t data[kUtDataSize]);

// Fills the three "UT" times (write time last) from an extra field. Never
// reads past `length`; a sub-record that claims more than is left ends the
// walk, and a "UT" shorter than its 24 bytes is passed over like any other
// tag. True when a "UT" was taken.
bool ParseExtraField(const uint8_t* field, uint32_t length, FileTime times[3]);

// The code page of a main header's extra block, or 0 when it has no usable
// "CP" record. The first "CP" sub-record decides: one whose data is not
// exactly 2 bytes, or says 0, counts as none. Never reads past `length`; a
// sub-record that claims more than is left ends the walk.
uint32_t ParseCodePageRecord(const uint8_t* block, uint32_t length);
// The "CP" sub-record, header and data, for a code page of 1 to 65535.
void EncodeCodePageRecord(uint16_t codePage, uint8_t raw[kCodePageRecordSize]);

// ---- coding parameters of a compressed entry ----

// 1 to 16; order 1 goes on with the model left by the previous compressed
// entry instead of starting a new one.
int CodingOrder(uint32_t codingParameters);
// The model's memory, 1 to 256 MiB.
uint32_t CodingModelMiB(uint32_t codingParameters);
// The parameters for an order of 1 to 16 and 1 to 256 MiB (the bits above
// the two fields 0).
uint32_t MakeCodingParameters(int order, uint32_t modelMiB);

// ---- times ----

// A DOS stamp (the date in the high 16 bits, the time in the low 16) as a
// file time, both in UTC. False when the stamp holds no valid date and time.
bool StampToFileTime(uint32_t stamp, FileTime* utc);
// The stamp of a UTC file time; 0 when the time has no DOS form.
uint32_t FileTimeToStamp(FileTime utc);
// An entry's last-write time in UTC: the "UT" write time when the entry has
// "UT" times (`utTimes` not null), else its header's stamp. False when the
// stamp holds no valid date.
bool EntryWriteTime(uint32_t stamp, const FileTime* utTimes, FileTime* utc);
