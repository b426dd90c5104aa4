// An entry's last-write time as the local DOS date and time words the
// extraction hands to the output side: stored stamp (UTC) or "UT" file time
// -> local time with the offset in force now -> DOS words.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A UTC file time to local DOS words; both are 0 when it cannot be converted.
void FileTimeToLocalDos(FileTime utc, uint16_t* dosDate, uint16_t* dosTime);
