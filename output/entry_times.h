// The file times given to an entry's output file, and the conversions between
// the archive's DOS stamps, DOS date/time words and file times.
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

// A stored stamp (date in the high word) read as UTC, to local DOS words.
// Both words are 0 when it cannot be converted.
void StoredDosToLocalDos(uint32_t stamp, uint16_t* dosDate, uint16_t* dosTime);
void FileTimeToLocalDos(FileTime utc, uint16_t* dosDate, uint16_t* dosTime);

// Null leaves a time unchanged. Reports nothing.
bool ApplyFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                    const FileTime* write);
// Applies the low seven bits unless only the archive bit (or nothing) is set;
// a failure is reported as a warning and never fails the entry.
bool ApplyFileAttributes(Reporter& reporter, WindowHandle owner, const char* path,
                         uint32_t attributes);
