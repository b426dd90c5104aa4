// What the file system says about an extracted file, read with the
// platform's own calls rather than the code under test.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

bool LastWriteTime(const std::string& corePath, FileTime* time);
// The attribute word (0x01 read-only, 0x10 directory, 0x20 archive, ...);
// natively only read-only and directory can be told. ~0u when none.
uint32_t FileAttributes(const std::string& corePath);
bool MakeReadOnly(const std::string& corePath);
// Process-wide time zone for the native build; false where it cannot be
// changed from inside the process (there the test runs are repeated with TZ
// set from outside).
bool UseTimeZone(const char* tz);
