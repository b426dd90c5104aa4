// Reading the main header and the local headers from the current position.
#include <cstdlib>
#include <cstring>

#include "archive/archive_reader.h"
#include "ui/portable/string_ids.h"

static const char kVersionNotice[] =
    "The version of header isn't supported by this version of MARVOK.\n"
    "Please download a more recent version of MARVOK!!";

// Reads one of the main header's blocks into a fresh block with `extra`
// zero bytes after it.
static bool ReadBlock(ArchiveReader& reader, uint32_t length, uint32_t extra, void** block)
{
    *block = calloc(length + extra, 1);
    if (*block == nullptr) {
        reader.ReportReaderMessage(KindError, IdOutOfMemory, "");
        return false;
    }
    if (reader.archiveFile->Read(*block, length) != length) {
        reader.ReportReaderMessage(KindError, IdCannotRead, "");
        return false;
    }
    return true;
}

bool ArchiveReader::ReadMainHeader()
{
    // A further volume's header replaces the first one's blocks.
    free(mainHeader.extraBlock);
    free(mainHeader.comment);
    mainHeader = MainHeader();

    uint8_t raw[kMainHeaderSize - 4];
    if (archiveFile->Read(raw, sizeof raw) != sizeof raw) {
        ReportReaderMessage(KindError, IdCannotRead, "");
        return false;
    }
    mainHeader.version = LoadU16(raw + 0);
    if (mainHeader.version > 1) {
        ReportReaderMessage(KindInformation, IdPlainText, kVersionNotice);
        return false;
    }
    mainHeader.stampA = LoadU32(raw + 2);
    mainHeader.stampB = LoadU32(raw + 6);
    mainHeader.unnamedByte = raw[10];
    mainHeader.archiveFlags = LoadU16(raw + 11);
    mainHeader.unnamed16a = LoadU16(raw + 13);
    mainHeader.unnamed16b = LoadU16(raw + 15);
    mainHeader.unnamed32a = LoadU32(raw + 17);
    mainHeader.unnamed32b = LoadU32(raw + 21);
    mainHeader.extraLength = LoadU16(raw + 25);
    mainHeader.commentLength = LoadU16(raw + 27);

    if (mainHeader.extraLength != 0) {
        void* block = nullptr;
        bool read = ReadBlock(*this, mainHeader.extraLength, 0, &block);
        mainHeader.extraBlock = static_cast<uint8_t*>(block);
        if (!read)
            return false;
    }
    if (mainHeader.commentLength != 0) {
        void* block = nullptr;
        bool read = ReadBlock(*this, mainHeader.commentLength, 1, &block);
        mainHeader.comment = static_cast<char*>(block);
        if (!read)
            return false;
    }
    return true;
}

bool ArchiveReader::ReadLocalHeader()
{
    free(localHeader.extraField);
    localHeader = LocalHeader();

    uint32_t signature = archiveFile->ReadU32();
    if (signature == kEndRecordSignature)
        return false;
    if (signature != kLocalHeaderSignature) {
        ReportReaderMessage(KindError, IdBadHeader, "");
        return false;
    }
    uint8_t raw[kLocalHeaderSize - 4];
    if (archiveFile->Read(raw, sizeof raw) != sizeof raw) {
        ReportReaderMessage(KindError, IdCannotRead, "");
        return false;
    }
    localHeader.codingParameters = LoadU32(raw + 0);
    localHeader.stamp = LoadU32(raw + 4);
    localHeader.crc = LoadU32(raw + 8);
    localHeader.storedSize = LoadU32(raw + 12);
    localHeader.unpackedSize = LoadU32(raw + 16);
    localHeader.unnamedByte1 = raw[20];
    localHeader.method = raw[21];
    localHeader.unnamedByte2 = raw[22];
    localHeader.entryFlags = raw[23];
    localHeader.attributes = LoadU32(raw + 24);
    localHeader.nameLength = LoadU16(raw + 28);
    localHeader.extraLength = LoadU16(raw + 30);
    localHeader.unnamed16 = LoadU16(raw + 32);

    // A header cut short by the end of the file is damage like any other:
    // the entries after it are lost.
    if (localHeader.nameLength > kMaxNameLength) {
        // Too long for a path buffer: the entry stays nameless and is passed
        // over; the head of its name is kept for the message that says so.
        if (archiveFile->Read(localHeader.longNameHead, kMaxNameLength) != kMaxNameLength) {
            ReportReaderMessage(KindError, IdCannotRead, "");
            return false;
        }
        archiveFile->Skip(localHeader.nameLength - kMaxNameLength);
    } else if (archiveFile->Read(localHeader.name, localHeader.nameLength) != localHeader.nameLength) {
        localHeader.name[0] = '\0';
        ReportReaderMessage(KindError, IdCannotRead, "");
        return false;
    }

    if (localHeader.extraLength != 0) {
        localHeader.extraField = static_cast<uint8_t*>(malloc(localHeader.extraLength));
        if (localHeader.extraField == nullptr) {
            archiveFile->Skip(localHeader.extraLength);
        } else if (archiveFile->Read(localHeader.extraField, localHeader.extraLength) !=
                   localHeader.extraLength) {
            ReportReaderMessage(KindError, IdCannotRead, "");
            return false;
        }
    }

    memset(utTimes, 0, sizeof utTimes);
    uint32_t extraLength = localHeader.extraField != nullptr ? localHeader.extraLength : 0;
    hasUtTimes = ParseExtraField(localHeader.extraField, extraLength, utTimes) ? 1 : 0;
    return true;
}
