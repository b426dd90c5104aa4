// The walk over the entries of one run, and the one-entry step.
#include "archive/archive_reader.h"
#include "archive/crc32.h"
#include "output/entry_placement.h"
#include "pathutil/pathutil.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

// The head of a name too long to be used, as the message shows it: cut on a
// character boundary so that no lone lead byte ends it, and marked as cut.
static void ShownLongName(const char* head, char* shown)
{
    static const char kCutMark[] = "...";
    const long room = kMaxNameLength - static_cast<long>(sizeof kCutMark - 1);
    const char* end = head;
    while (*end != '\0') {
        const char* next = PlatformCharNext(end);
        if (next - head > room)
            break;
        end = next;
    }
    CopyText(shown, head, static_cast<uint32_t>(end - head) + 1);
    CopyText(shown + (end - head), kCutMark, sizeof kCutMark);
}

int ArchiveReader::ExtractEntries(const ExtractRequest& request)
{
    // Whatever reports a failure during the run, here or below (a CRC
    // mismatch, damage, a failed write), makes the run fail: the program
    // configured to run afterwards must not start with files missing.
    const unsigned failuresBefore = reporter->Failures();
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
        // was found), ends the walk.
        if (!ReadLocalHeader())
            break;
        // A volume may hold nothing but its end header: its successor's first
        // header can mark an end again.
        bool switched = true;
        while (switched && (localHeader.entryFlags & kEntryVolumeEnd) != 0)
            switched = SwitchVolume();
        if (!switched) {
            // The rest of the archive is out of reach: refused, missing or
            // damaged.
            result = 0;
            break;
        }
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
        } else if (localHeader.nameLength > kMaxNameLength) {
            // A file of the archive will be missing: the user is told.
            char shown[kPathSize];
            ShownLongName(localHeader.longNameHead, shown);
            ReportReaderMessage(KindWarning, IdNameTooLong, shown);
        }
        if (cancelRequested == 1) {
            result = 0;
            break;
        }
        if (static_cast<int32_t>(extractedCount) == entryLimit)
            break;
        if (!named) {
            // A nameless entry is not extracted, but its stored bytes are
            // passed over so that the next header is read where it starts.
            if (!PassOverEntryData(nullptr))
                result = 0;
        } else if (skipEntry != 0) {
            if ((mainHeader.archiveFlags & kArchiveSolid) != 0) {
                // Later entries of a solid archive depend on this one's
                // model: it is decoded and checked without being written.
                result = ExtractEntry(nullptr) ? result : 0;
            } else if (!PassOverEntryData(nullptr)) {
                result = 0;
            }
            skipEntry = 0;
        }
        // A volume refused inside the entry's data.
        if (cancelRequested == 1)
            result = 0;
        if (crcFailed != 0)
            break;
        if (result == 0)
            break;
    }
    archiveFile->Close();
    FreeIoBuffers();
    if (reporter->Failures() != failuresBefore)
        result = 0;
    return result;
}

bool ArchiveReader::ExtractEntry(BufferedFile* file)
{
    crcFailed = 0;
    char displayName[kPathSize] = {};
    DecideStoredPath(entryName, displayName);

    // Without a file the entry is only decoded (a declined entry of a solid
    // archive): no path is needed and none is checked.
    const bool directory = (entryAttributes & kAttributeDirectory) != 0;
    char outputPath[kPathSize] = {};
    Placement placement = Placement::Write;
    if (file != nullptr) {
        placement = PlaceEntry(destinationFolder, displayName, directory, outputPath);
        switch (placement) {
        case Placement::LeavesDestination:
            ReportReaderMessage(KindWarning, IdLeavesDestination, displayName);
            skipEntry = 1;
            return true;
        case Placement::UnsafeName:
            ReportReaderMessage(KindWarning, IdUnsafeName, displayName);
            skipEntry = 1;
            return true;
        case Placement::TooLong:
            ReportReaderMessage(KindFatalError, IdCannotCreateFile, displayName);
            return false;
        case Placement::Write:
        case Placement::DestinationItself:
            break;
        }
    }

    if (dialog != nullptr) {
        dialog->ShowStatus(EntryLine, IdExtracting, displayName);
        dialog->ShowProgress(ProgressUnchanged, 0);
    }
    if (placement == Placement::DestinationItself) {
        // The user's own folder: made when it is missing, and its attributes
        // are left as they are (an archive must not hide it or make it
        // read-only).
        if (!CreateEntryDirectories(outputPath))
            return false;
    } else if (!OpenOutputFile(file, displayName, outputPath)) {
        return skipEntry != 0;
    }

    if (directory) {
        // A directory has no data; should a header claim some anyway, it is
        // passed over, into the next volumes too, so that the walk stays in step.
        return PassOverEntryData(nullptr);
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
    FileTime utc = 0;
    const FileTime* utTimes = reader.hasUtTimes != 0 ? reader.utTimes : nullptr;
    if (EntryWriteTime(reader.localHeader.stamp, utTimes, &utc))
        FileTimeToLocalDos(utc, date, time);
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
