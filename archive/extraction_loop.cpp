// The walk over the entries of one run, and the one-entry step.
#include "archive/archive_reader.h"
#include "archive/crc32.h"
#include "output/destination_guard.h"
#include "output/name_check.h"
#include "pathutil/pathutil.h"
#include "ui/portable/string_ids.h"

int ArchiveReader::ExtractEntries(const ExtractRequest& request)
{
    if (!AllocIoBuffers())
        return 0;
    int result = 1;
    extractedCount = 0;
    entryLimit = request.entryLimit;
    if (!OpenArchive()) {
        FreeIoBuffers();
        return 0;
    }
    if (!ReadMainHeader()) {
        archiveFile->Close();
        FreeIoBuffers();
        return 0;
    }
    if (passwordGiven == 1)
        DeriveScrambleKey();

    for (;;) {
        // The end record, or a header that cannot be read (reported where it
        // was found), ends the walk without changing the result.
        if (!ReadLocalHeader())
            break;
        // A volume may hold nothing but its end header: its successor's first
        // header can mark an end again.
        bool switched = true;
        while (switched && (localHeader.entryFlags & kEntryVolumeEnd) != 0)
            switched = SwitchVolume();
        if (!switched)
            break;
        cancelRequested = 0;
        skipEntry = 0;
        CopyText(entryName, localHeader.name, sizeof entryName);

        bool named = entryName[0] != '\0';
        if (named) {
            entrySize = localHeader.unpackedSize;
            entryAttributes = localHeader.attributes;
            ++extractedCount;
            SetEntryTimes(EntryDosDate(), EntryDosTime(), 0, 0, 0, 0);
            if (!ExtractEntry(outputFile))
                result = 0;
        }
        if (cancelRequested == 1)
            break;
        if (static_cast<int32_t>(extractedCount) == entryLimit)
            break;
        if (!named) {
            // A nameless entry is not extracted, but its stored bytes are
            // passed over so that the next header is read where it starts.
            if (!archiveFile->Skip(localHeader.storedSize))
                result = 0;
        } else if (skipEntry != 0) {
            if ((mainHeader.archiveFlags & kArchiveSolid) != 0) {
                // Later entries of a solid archive depend on this one's
                // model: it is decoded and checked without being written.
                result = ExtractEntry(nullptr) ? result : 0;
            } else if (!archiveFile->Skip(localHeader.storedSize)) {
                result = 0;
            }
            skipEntry = 0;
        }
        if (crcFailed != 0)
            break;
        if (result == 0)
            break;
    }
    archiveFile->Close();
    FreeIoBuffers();
    return result;
}

bool ArchiveReader::ExtractEntry(BufferedFile* file)
{
    crcFailed = 0;
    char displayName[kPathSize] = {};
    DecideStoredPath(entryName, displayName);

    if (file != nullptr && LeavesDestination(displayName)) {
        ReportReaderMessage(KindWarning, IdLeavesDestination, displayName);
        skipEntry = 1;
        return true;
    }
    if (file != nullptr && IsUnsafeWindowsName(displayName)) {
        ReportReaderMessage(KindWarning, IdUnsafeName, displayName);
        skipEntry = 1;
        return true;
    }

    if (dialog != nullptr) {
        dialog->ShowStatus(1, IdExtracting, displayName);
        dialog->ShowProgress(2, 0);
    }
    char outputPath[kPathSize] = {};
    if (!OpenOutputFile(file, displayName, outputPath))
        return skipEntry != 0;

    if ((entryAttributes & kAttributeDirectory) != 0) {
        // A directory has no data; should a header claim some anyway, it is
        // passed over so that the walk stays in step.
        if (localHeader.storedSize != 0 && !archiveFile->Skip(localHeader.storedSize))
            return false;
        return true;
    }

    if (!PumpEntryData()) {
        CloseOutputFile(file, outputPath, OutputFailed);
        return false;
    }
    // The CRC is checked before the file is closed: a file that replaces
    // another takes its place there, and only when its data is good. Its
    // data must also be whole: an entry of a method that is not decoded
    // writes nothing, and an empty file must not pass for it because the
    // header's CRC happens to be 0. (A new file keeps whatever it got.)
    bool damaged = runningCrc != localHeader.crc ||
                   (file != nullptr && file->IsReplacement() && file->Written() != entrySize);
    bool placed = CloseOutputFile(file, outputPath, damaged ? OutputDamaged : OutputGood);
    if (damaged) {
        if ((localHeader.entryFlags & kEntryScrambled) != 0)
            ReportReaderMessage(KindWarning, IdWrongPassword, displayName);
        else
            ReportReaderMessage(KindWarning, IdCrcError, displayName);
        crcFailed = 1;
        return true;
    }
    return placed;
}

// Both words come from one conversion; a time that cannot be converted gives
// 0 words, which SetEntryTimes takes as "no time".
static void EntryDosWords(const ArchiveReader& reader, uint16_t* date, uint16_t* time)
{
    if (reader.hasUtTimes != 0)
        FileTimeToLocalDos(reader.utTimes[2], date, time);
    else
        StoredDosToLocalDos(reader.localHeader.stamp, date, time);
}

uint16_t ArchiveReader::EntryDosDate()
{
    uint16_t date = 0;
    uint16_t time = 0;
    EntryDosWords(*this, &date, &time);
    return date;
}

uint16_t ArchiveReader::EntryDosTime()
{
    uint16_t date = 0;
    uint16_t time = 0;
    EntryDosWords(*this, &date, &time);
    return time;
}
