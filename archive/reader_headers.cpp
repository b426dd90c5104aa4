// Finding the archive in its file and reading its records: the main header
// (again at each volume), the local headers, and from them the next entry,
// with volume-end headers followed into the next volume.
#include <cstdlib>
#include <cstring>

#include "archive/reader_core.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

// Finding the archive inside its file by a forward scan from offset 0. There
// is no pointer to it and no trailer: the first main header signature wins,
// except that one not at offset 0 must be followed by a version the reader
// accepts, since the program's own code holds the same four bytes followed
// by a much larger value.

// Moves back over bytes just read; false (reported by the file) when the
// move fails.
static bool MoveBack(BufferedFile& file, uint32_t count)
{
    return file.Seek(-static_cast<int32_t>(count), BufferedFile::FromCurrent) == 0;
}

bool ReaderCore::LocateArchive()
{
    BufferedFile& file = *archiveFile;
    uint32_t steps = 0;
    for (;;) {
        // Only checked before each search for the next 'M': the search
        // itself runs to the next one however far it is.
        if (steps >= kScanStepLimit)
            return false;
        uint8_t signature[kSignatureSize];
        do {
            signature[0] = file.ReadByte();
            if (file.errorFlag != 0)
                return false;
            ++steps;
        } while (signature[0] != kSignatureFirstByte);
        bool atFileStart = steps == 1;

        const uint32_t rest = kSignatureSize - 1;
        if (file.Read(signature + 1, rest) != rest)
            return false;
        if (LoadU32(signature) == kMainHeaderSignature) {
            // A plain archive file gets its version checked by ReadMainHeader.
            if (atFileStart)
                return true;
            // The version follows the signature; the position stays after
            // the signature, where ReadMainHeader goes on.
            uint8_t version[2];
            if (file.Read(version, sizeof version) != sizeof version)
                return false;
            if (!MoveBack(file, sizeof version))
                return false;
            if (LoadU16(version) <= kNewestVersion)
                return true;
        }
        // Back to just after the 'M': a signature may start inside the three
        // bytes just read.
        if (!MoveBack(file, rest))
            return false;
        ++steps;
    }
}

// Reading the main header and the local headers from the current position.

// Reads one of the main header's blocks into a fresh block with `extra`
// zero bytes after it.
bool ReaderCore::ReadBlock(uint32_t length, uint32_t extra, void** block)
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

bool ReaderCore::ReadMainHeader()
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
        ReportReaderMessage(KindInformation, IdVersionNotice, "");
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

bool ReaderCore::ReadLocalHeader()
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

// From one entry's header to the next: volume-end headers are followed into
// the next volume, and the entry is described to whoever walks the archive.

EntryStep ReaderCore::NextEntry()
{
    entryName[0] = '\0';
    // The end record, or a header that cannot be read (reported where it was
    // found), ends the walk.
    if (!ReadLocalHeader())
        return EntriesEnd;
    // A volume may hold nothing but its end header: its successor's first
    // header can mark an end again.
    bool switched = true;
    while (switched && (localHeader.entryFlags & kEntryVolumeEnd) != 0)
        switched = SwitchVolume();
    if (!switched)
        return EntriesCut;
    cancelRequested = 0;
    CopyText(entryName, localHeader.name, sizeof entryName);
    return EntryFound;
}

EntryInfo ReaderCore::Entry() const
{
    EntryInfo entry;
    entry.name = entryName;
    entry.nameTooLong = entryName[0] == '\0' && localHeader.nameLength > kMaxNameLength;
    entry.longNameHead = localHeader.longNameHead;
    entry.unpackedSize = localHeader.unpackedSize;
    entry.storedSize = localHeader.storedSize;
    entry.crc = localHeader.crc;
    entry.attributes = localHeader.attributes;
    entry.directory = (localHeader.attributes & kAttributeDirectory) != 0;
    entry.scrambled = (localHeader.entryFlags & kEntryScrambled) != 0;
    entry.continues = (localHeader.entryFlags & kEntryContinues) != 0;
    entry.method = localHeader.method;
    entry.codingParameters = localHeader.codingParameters;
    if (!EntryWriteTime(localHeader.stamp, hasUtTimes != 0 ? utTimes : nullptr, &entry.writeTime))
        entry.writeTime = 0;
    return entry;
}
