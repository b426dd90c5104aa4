// The records of the container format. Every integer in the file is
// little-endian and is assembled byte by byte, so nothing here depends on the
// host's byte order or on how the compiler lays out these structures.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum : uint32_t {
    kMainHeaderSignature = 0x0201564D, // "MV" 01 02
    kLocalHeaderSignature = 0x0403564D, // "MV" 03 04
    kEndRecordSignature = 0x0605564D,  // "MV" 05 06
};

enum {
    kMainHeaderSize = 33,   // signature included
    kLocalHeaderSize = 38,  // signature included
    kMaxNameLength = 259,   // longer names are passed over and leave the entry nameless
    kUtTag = 0x5455,        // "UT": the three file times of an entry
    kUtDataSize = 24,
};

// archiveFlags
enum : uint16_t { kArchiveSolid = 0x40 };

// entryFlags
enum : uint8_t {
    kEntryScrambled = 0x01,
    kEntryContinues = 0x04,   // the stored data goes on in the next volume
    kEntryVolumeEnd = 0x08,   // not an entry: the next one starts the next volume
};

enum : uint8_t { kMethodStored = 0, kMethodCompressed = 1 };

enum : uint32_t { kAttributeDirectory = 0x10 };

struct MainHeader {
    uint16_t version;
    uint32_t stampA;
    uint32_t stampB;
    uint8_t unnamedByte;
    uint16_t archiveFlags;
    uint16_t unnamed16a;
    uint16_t unnamed16b;
    uint32_t unnamed32a;
    uint32_t unnamed32b;
    uint16_t extraLength;
    uint16_t commentLength;
    uint8_t* extraBlock; // owned
    char* comment;       // owned, with a terminating zero added
};

struct LocalHeader {
    uint32_t codingParameters;
    uint32_t stamp;
    uint32_t crc;
    uint32_t storedSize;
    uint32_t unpackedSize;
    uint8_t unnamedByte1;
    uint8_t method;
    uint8_t unnamedByte2;
    uint8_t entryFlags;
    uint32_t attributes;
    uint16_t nameLength;
    uint16_t extraLength;
    uint16_t unnamed16;
    uint8_t* extraField; // owned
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

// Fills the three "UT" times (write time last) from an extra field. Never
// reads past `length`; a sub-record that claims more than is left ends the
// walk, and a "UT" shorter than its 24 bytes is passed over like any other
// tag. True when a "UT" was taken.
bool ParseExtraField(const uint8_t* field, uint32_t length, FileTime times[3]);
