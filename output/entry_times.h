// The file times given to an entry's output file, from the local DOS date and
// time words the extraction hands over, and applying times and attributes.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Reporter;

// Local DOS date and time words; a date of 0 means "no time", a time of 0
// with a date is midnight.
struct DosDateTime {
    uint16_t date = 0;
    uint16_t time = 0;
};

struct EntryDosTimes {
    DosDateTime write;
    DosDateTime access;
    DosDateTime creation;
};

// Times in UTC; an empty slot leaves that time of the file unchanged.
struct EntryTimes {
    FileTime writeTime = 0;
    FileTime accessTime = 0;
    FileTime creationTime = 0;
    bool hasWriteTime = false;
    bool hasAccessTime = false;
    bool hasCreationTime = false;
};

// Each time with a date, read as local time, in UTC.
EntryTimes EntryTimesFromLocalDos(const EntryDosTimes& dos);

// Null leaves a time unchanged. Reports nothing.
bool ApplyFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                    const FileTime* write);
// Applies the low seven bits unless only the archive bit (or nothing) is set;
// a failure is reported as a warning and never fails the entry.
bool ApplyFileAttributes(Reporter& reporter, WindowHandle owner, const char* path,
                         uint32_t attributes);
