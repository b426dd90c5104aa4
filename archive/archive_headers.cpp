// Reading the main header and the local headers from the current position.
#include <cstdlib>
#include <cstring>

#include "archive/archive_reader.h"
#include "report/string_ids.h"

static const char kVersionNotice[] =
    "The version of header isn't supported by this version of MARVOK.\n"
    "Please download a more recent version of MARVOK!!";

// Reads one of the main header's blocks into a fresh block with `extra`
// zero bytes after it.
bool ArchiveReader::ReadBlock(uint32_t length, uint32_t extra, void** block)
{
    *block = calloc(length + extra, 1);
    if (*block == nullptr) {
        ReportReaderMessage(KindError, IdOutOfMemory, "");
        return false;
    }
    if (archiveFile->Read(*block, length) != length) {
        ReportReaderMessage(KindError, IdCannotRead, "");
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
    if (volumeIndex == 0)
        namesCodePage = 0;

    // The signature has been read by the scan that found it.
    uint8_t raw[kMainHeaderSize];
    StoreU32(raw, kMainHeaderSignature);
    if (archiveFile->Read(raw + kSignatureSize, kMainHeaderSize - kSignatureSize) !=
        kMainHeaderSize - kSignatureSize) {
        ReportReaderMessage(KindError, IdCannotRead, "");
        return false;
    }
    DecodeMainHeader(raw, mainHeader);
    if (mainHeader.version > kNewestVersion) {
        ReportReaderMessage(KindInformation, IdPlainText, kVersionNotice);
        return false;
    }

    if (mainHeader.extraLength != 0) {
        void* block = nullptr;
        bool read = ReadBlock(mainHeader.extraLength, 0, &block);
        mainHeader.extraBlock = static_cast<uint8_t*>(block);
        if (!read)
            return false;
    }
    // A further volume's record, were it to differ, changes nothing: names
    // read under one code page stay under it for the whole walk.
    if (volumeIndex == 0)
        namesCodePage = ParseCodePageRecord(mainHeader.extraBlock, mainHeader.extraLength);
    if (mainHeader.commentLength != 0) {
        void* block = nullptr;
        bool read = ReadBlock(mainHeader.commentLength, 1, &block);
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

    uint8_t raw[kLocalHeaderSize];
    StoreU32(raw, archiveFile->ReadU32());
    endRecordSeen = DecodeEndRecord(raw);
    if (endRecordSeen)
        return false;
    if (LoadU32(raw) != kLocalHeaderSignature) {
        ReportReaderMessage(KindError, IdBadHeader, "");
        return false;
    }
    if (archiveFile->Read(raw + kSignatureSize, kLocalHeaderSize - kSignatureSize) !=
        kLocalHeaderSize - kSignatureSize) {
        ReportReaderMessage(KindError, IdCannotRead, "");
        return false;
    }
    DecodeLocalHeader(raw, localHeader);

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
    } else if (archiveFile->Read(localHeader.name, localHeader.nameLength) !=
               localHeader.nameLength) {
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
