// The file times given to an entry's output file, from the UTC time the
// reader found, and applying times and attributes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Reporter;

// Times in UTC; an empty slot leaves that time of the file unchanged.
struct EntryTimes {
    FileTime writeTime = 0;
    FileTime accessTime = 0;
    FileTime creationTime = 0;
    bool hasWriteTime = false;
    bool hasAccessTime = false;
    bool hasCreationTime = false;
};

// The times of an entry whose last-write time is `writeTime` (UTC; 0: none).
// The archive's times have always reached files with the range and the
// resolution of DOS date and time words: a time from 1980 to 2107 is applied
// rounded down to the even second; any other leaves the file with the time
// it was made at.
EntryTimes EntryTimesFromUtc(FileTime writeTime);

// Null leaves a time unchanged. Reports nothing.
bool ApplyFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                    const FileTime* write);
// Applies the low seven bits unless only the archive bit (or nothing) is set;
// a failure is reported as a warning and never fails the entry.
bool ApplyFileAttributes(Reporter& reporter, WindowHandle owner, const char* path,
                         uint32_t attributes);
