// The entry's modification time on its way from the archive to the file:
// stored stamp (UTC) or "UT" file time -> local DOS words -> UTC file time.
// Both conversions to and from local time use the offset in force now, so
// they cancel: a stamp reaches the file as the same calendar value read as
// UTC, a "UT" time rounded down to an even second.
#include "archive/archive_reader.h"
#include "output/entry_times.h"

void FileTimeToLocalDos(FileTime utc, uint16_t* dosDate, uint16_t* dosTime)
{
    *dosDate = 0;
    *dosTime = 0;
    FileTime local;
    if (!PlatformFileTimeToLocalFileTime(utc, &local))
        return;
    uint16_t date;
    uint16_t time;
    if (!PlatformFileTimeToDosDateTime(local, &date, &time))
        return;
    *dosDate = date;
    *dosTime = time;
}

// A date of 0 means "no time"; a time of 0 with a date is midnight.
static bool LocalDosToUtc(uint16_t date, uint16_t time, FileTime* utc)
{
    FileTime local;
    return date != 0 && PlatformDosDateTimeToFileTime(date, time, &local) &&
           PlatformLocalFileTimeToFileTime(local, utc);
}

bool ArchiveReader::SetEntryTimes(uint16_t writeDate, uint16_t writeTime, uint16_t accessDate,
                                  uint16_t accessTime, uint16_t creationDate,
                                  uint16_t creationTime)
{
    entryTimes = EntryTimes();
    entryTimes.hasWriteTime = LocalDosToUtc(writeDate, writeTime, &entryTimes.writeTime);
    entryTimes.hasAccessTime = LocalDosToUtc(accessDate, accessTime, &entryTimes.accessTime);
    entryTimes.hasCreationTime = LocalDosToUtc(creationDate, creationTime, &entryTimes.creationTime);
    return true;
}
