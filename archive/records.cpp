// The records' bytes and their fields, both ways. The offsets are those of
// records.h; every read stays within the record's fixed size.
#include "archive/records.h"

// ---- main header ----

bool DecodeMainHeader(const uint8_t raw[kMainHeaderSize], MainHeader& header)
{
    // ReadMainHeader stores the signature into raw itself before decoding, so there this check
    // always passes; the version is only copied here and is compared by the caller.
    if (LoadU32(raw) != kMainHeaderSignature)
        return false;
    header.version = LoadU16(raw + kMainVersionOffset);
    header.archiveStamp = LoadU32(raw + kMainArchiveStampOffset);
    header.secondArchiveStamp = LoadU32(raw + kMainSecondArchiveStampOffset);
    header.reservedByte = raw[kMainReservedByteOffset];
    header.archiveFlags = LoadU16(raw + kMainArchiveFlagsOffset);
    // The reserved words and longs are two separate runs: word i lies 2*i bytes past its offset
    // and long i lies 4*i bytes past its own.
    for (int i = 0; i < 2; ++i) {
        header.reservedWords[i] = LoadU16(raw + kMainReservedWordsOffset + 2 * i);
        header.reservedLongs[i] = LoadU32(raw + kMainReservedLongsOffset + 4 * i);
    }
    // Both lengths are 16-bit, so the extra block and the comment that ReadMainHeader reads after
    // the fixed part hold at most 65535 bytes each.
    header.extraLength = LoadU16(raw + kMainExtraLengthOffset);
    header.commentLength = LoadU16(raw + kMainCommentLengthOffset);
    return true;
}

// Every field goes back to the offset DecodeMainHeader reads it from, and the signature is written
// whatever the header holds.
void EncodeMainHeader(const MainHeader& header, uint8_t raw[kMainHeaderSize])
{
    StoreU32(raw, kMainHeaderSignature);
    StoreU16(raw + kMainVersionOffset, header.version);
    StoreU32(raw + kMainArchiveStampOffset, header.archiveStamp);
    StoreU32(raw + kMainSecondArchiveStampOffset, header.secondArchiveStamp);
    raw[kMainReservedByteOffset] = header.reservedByte;
    StoreU16(raw + kMainArchiveFlagsOffset, header.archiveFlags);
    for (int i = 0; i < 2; ++i) {
        StoreU16(raw + kMainReservedWordsOffset + 2 * i, header.reservedWords[i]);
        StoreU32(raw + kMainReservedLongsOffset + 4 * i, header.reservedLongs[i]);
    }
    StoreU16(raw + kMainExtraLengthOffset, header.extraLength);
    StoreU16(raw + kMainCommentLengthOffset, header.commentLength);
}

// ---- local header ----

bool DecodeLocalHeader(const uint8_t raw[kLocalHeaderSize], LocalHeader& header)
{
    // The name and extra field follow this fixed part; ReadLocalHeader checks the signature first,
    // then reads them itself by nameLength and extraLength.
    if (LoadU32(raw) != kLocalHeaderSignature)
        return false;
    header.codingParameters = LoadU32(raw + kLocalCodingParametersOffset);
    header.stamp = LoadU32(raw + kLocalStampOffset);
    header.crc = LoadU32(raw + kLocalCrcOffset);
    header.storedSize = LoadU32(raw + kLocalStoredSizeOffset);
    header.unpackedSize = LoadU32(raw + kLocalUnpackedSizeOffset);
    header.reservedByte = raw[kLocalReservedByteOffset];
    header.method = raw[kLocalMethodOffset];
    header.secondReservedByte = raw[kLocalSecondReservedByteOffset];
    header.entryFlags = raw[kLocalEntryFlagsOffset];
    header.attributes = LoadU32(raw + kLocalAttributesOffset);
    // A nameLength above kMaxNameLength is kept as stored; ReadLocalHeader then reads only the
    // head of the name and skips the rest.
    header.nameLength = LoadU16(raw + kLocalNameLengthOffset);
    header.extraLength = LoadU16(raw + kLocalExtraLengthOffset);
    header.reservedWord = LoadU16(raw + kLocalReservedWordOffset);
    return true;
}

void EncodeLocalHeader(const LocalHeader& header, uint8_t raw[kLocalHeaderSize])
{
    StoreU32(raw, kLocalHeaderSignature);
    StoreU32(raw + kLocalCodingParametersOffset, header.codingParameters);
    StoreU32(raw + kLocalStampOffset, header.stamp);
    StoreU32(raw + kLocalCrcOffset, header.crc);
    StoreU32(raw + kLocalStoredSizeOffset, header.storedSize);
    StoreU32(raw + kLocalUnpackedSizeOffset, header.unpackedSize);
    raw[kLocalReservedByteOffset] = header.reservedByte;
    raw[kLocalMethodOffset] = header.method;
    raw[kLocalSecondReservedByteOffset] = header.secondReservedByte;
    raw[kLocalEntryFlagsOffset] = header.entryFlags;
    StoreU32(raw + kLocalAttributesOffset, header.attributes);
    StoreU16(raw + kLocalNameLengthOffset, header.nameLength);
    StoreU16(raw + kLocalExtraLengthOffset, header.extraLength);
    StoreU16(raw + kLocalReservedWordOffset, header.reservedWord);
}

// ---- end record ----

bool DecodeEndRecord(const uint8_t raw[kEndRecordSize])
{
    // The end record is only its signature: ReadLocalHeader reads four bytes and tests them here
    // before looking for a local header signature.
    return LoadU32(raw) == kEndRecordSignature;
}

void EncodeEndRecord(uint8_t raw[kEndRecordSize])
{
    StoreU32(raw, kEndRecordSignature);
}

// ---- extra field ----

void EncodeSubRecordHeader(uint16_t tag, uint16_t dataLength, uint8_t raw[kSubRecordHeaderSize])
{
    StoreU16(raw + kSubRecordTagOffset, tag);
    StoreU16(raw + kSubRecordLengthOffset, dataLength);
}

void DecodeUtRecord(const uint8_t data[kUtDataSize], FileTime times[3])
{
    for (int i = 0; i < 3; ++i) {
        // Each time takes 8 bytes, high half first: halves 0x00000001 and 0x00000002 give
        // 0x0000000100000002.
        const uint8_t* halves = data + 8 * i;
        times[i] = (static_cast<uint64_t>(LoadU32(halves)) << 32) | LoadU32(halves + 4);
    }
}

void EncodeUtRecord(const FileTime times[3], uint8_t data[kUtDataSize])
{
    for (int i = 0; i < 3; ++i) {
        StoreU32(data + 8 * i, static_cast<uint32_t>(times[i] >> 32));
        StoreU32(data + 8 * i + 4, static_cast<uint32_t>(times[i]));
    }
}

bool ParseExtraField(const uint8_t* field, uint32_t length, FileTime times[3])
{
    bool found = false;
    uint32_t offset = 0;
    // The check below keeps offset plus header plus data within length, so offset never passes
    // length and this unsigned difference cannot wrap; a null field gives false.
    while (field != nullptr && length - offset >= kSubRecordHeaderSize) {
        uint16_t tag = LoadU16(field + offset + kSubRecordTagOffset);
        uint32_t dataLength = LoadU16(field + offset + kSubRecordLengthOffset);
        if (dataLength > length - offset - kSubRecordHeaderSize)
            break; // a sub-record that claims more than is left ends the walk
        const uint8_t* data = field + offset + kSubRecordHeaderSize;
        // A UT record shorter than kUtDataSize is skipped and a longer one has its tail ignored;
        // when several are present, the last one's times are the ones left in times.
        if (tag == kUtTag && dataLength >= kUtDataSize) {
            DecodeUtRecord(data, times);
            found = true;
        }
        offset += kSubRecordHeaderSize + dataLength;
    }
    return found;
}

// The first code page sub-record decides: its 16-bit value is returned, while no such record, a
// bad length before it, or a record of another size gives 0.
uint32_t ParseCodePageRecord(const uint8_t* block, uint32_t length)
{
    uint32_t offset = 0;
    while (block != nullptr && length - offset >= kSubRecordHeaderSize) {
        uint16_t tag = LoadU16(block + offset + kSubRecordTagOffset);
        uint32_t dataLength = LoadU16(block + offset + kSubRecordLengthOffset);
        if (dataLength > length - offset - kSubRecordHeaderSize)
            return 0;
        if (tag == kCodePageTag) {
            // A record of another size is not one this reader can trust to
            // mean what it says: the names then go by the legacy default.
            if (dataLength != kCodePageDataSize)
                return 0;
            return LoadU16(block + offset + kSubRecordHeaderSize);
        }
        offset += kSubRecordHeaderSize + dataLength;
    }
    return 0;
}

void EncodeCodePageRecord(uint16_t codePage, uint8_t raw[kCodePageRecordSize])
{
    EncodeSubRecordHeader(kCodePageTag, kCodePageDataSize, raw);
    StoreU16(raw + kSubRecordHeaderSize, codePage);
}

// ---- coding parameters: bits 0-3 order - 1, bits 4-11 MiB - 1 ----

int CodingOrder(uint32_t codingParameters)
{
    // Order is 1 to 16 and model size 1 to 256 MiB: parameters 0x235 give order 5 + 1 = 6, and
    // 0x23 + 1 = 36 MiB.
    return static_cast<int>(codingParameters & 15) + 1;
}

uint32_t CodingModelMiB(uint32_t codingParameters)
{
    return ((codingParameters >> 4) & 255) + 1;
}

uint32_t MakeCodingParameters(int order, uint32_t modelMiB)
{
    // Out-of-range values are masked and do not come back: order 17 is stored as 0 and decodes as
    // 1, and modelMiB 0 wraps to 255, decoding as 256.
    return static_cast<uint32_t>((order - 1) & 15) | (((modelMiB - 1) & 255) << 4);
}

// ---- times ----

bool StampToFileTime(uint32_t stamp, FileTime* utc)
{
    // The stamp's high 16 bits are the DOS date and its low 16 bits the DOS time.
    return PlatformDosDateTimeToFileTime(static_cast<uint16_t>(stamp >> 16),
                                         static_cast<uint16_t>(stamp & 0xFFFF), utc);
}

uint32_t FileTimeToStamp(FileTime utc)
{
    uint16_t date = 0;
    uint16_t time = 0;
    // A time the platform cannot convert gives stamp 0.
    if (!PlatformFileTimeToDosDateTime(utc, &date, &time))
        return 0;
    // Date 0x1234 and time 0x5678 give stamp 0x12345678.
    return (static_cast<uint32_t>(date) << 16) | time;
}

bool EntryWriteTime(uint32_t stamp, const FileTime* utTimes, FileTime* utc)
{
    // UT times, when the extra field held them, win over the stamp, and their write time is taken
    // as it is, with no conversion that could fail.
    if (utTimes != nullptr) {
        *utc = utTimes[kUtWriteTime];
        return true;
    }
    return StampToFileTime(stamp, utc);
}
