// An entry's last-write time as the local DOS date and time words the
// extraction hands to the output side: stored stamp (UTC) or "UT" file time
// -> local time with the offset in force now -> DOS words.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A stored stamp (date in the high word) read as UTC, to local DOS words.
// Both words are 0 when it cannot be converted.
void StoredDosToLocalDos(uint32_t stamp, uint16_t* dosDate, uint16_t* dosTime);
void FileTimeToLocalDos(FileTime utc, uint16_t* dosDate, uint16_t* dosTime);
