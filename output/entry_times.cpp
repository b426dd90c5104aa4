// The last step of an entry's time on its way from the archive to the file.
#include "output/entry_times.h"

EntryTimes EntryTimesFromUtc(FileTime writeTime)
{
    const FileTime kFirst = 119600064000000000ULL; // 1980-01-01 00:00:00
    const FileTime kEnd = 159992928000000000ULL;   // 2108-01-01 00:00:00
    const FileTime kTwoSeconds = 20000000ULL;
    EntryTimes times;
    if (writeTime >= kFirst && writeTime < kEnd) {
        times.writeTime = writeTime - writeTime % kTwoSeconds;
        times.hasWriteTime = true;
    }
    return times;
}
