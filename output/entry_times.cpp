// The last step of an entry's time on its way from the archive to the file:
// local DOS words -> UTC file time. The reader made the words from the UTC
// time with the offset in force now, and the same offset is taken back here,
// so the two cancel: a stamp reaches the file as the same calendar value read
// as UTC, a "UT" time rounded down to an even second.
#include "output/entry_times.h"

static bool LocalDosToUtc(DosDateTime dos, FileTime* utc)
{
    FileTime local;
    return dos.date != 0 && PlatformDosDateTimeToFileTime(dos.date, dos.time, &local) &&
           PlatformLocalFileTimeToFileTime(local, utc);
}

EntryTimes EntryTimesFromLocalDos(const EntryDosTimes& dos)
{
    EntryTimes times;
    times.hasWriteTime = LocalDosToUtc(dos.write, &times.writeTime);
    times.hasAccessTime = LocalDosToUtc(dos.access, &times.accessTime);
    times.hasCreationTime = LocalDosToUtc(dos.creation, &times.creationTime);
    return times;
}
