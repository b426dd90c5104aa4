// The file times given to an entry's output file, and the conversions between
// the archive's DOS stamps, DOS date/time words and file times.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Times in UTC; an empty slot leaves that time of the file unchanged.
struct EntryTimes {
    FileTime writeTime = 0;
    FileTime accessTime = 0;
    FileTime creationTime = 0;
    bool hasWriteTime = false;
    bool hasAccessTime = false;
    bool hasCreationTime = false;
};

// A UTC file time to local DOS words; both are 0 when it cannot be converted.
void FileTimeToLocalDos(FileTime utc, uint16_t* dosDate, uint16_t* dosTime);

// Null leaves a time unchanged. Reports nothing.
bool ApplyFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                    const FileTime* write);
// Applies the low seven bits unless only the archive bit (or nothing) is set;
// a failure is reported as a warning and never fails the entry.
bool ApplyFileAttributes(WindowHandle owner, const char* path, uint32_t attributes);
