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

// Holds a file so that nothing can take its place or remove it while the
// object lives: open without leave to delete on Windows, immutable on Linux
// (which needs root and a file system that has the flag). `held` says
// whether that worked.
class HeldFile {
public:
    explicit HeldFile(const std::string& corePath);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held = false;

private:
    std::string path;
    void* handle = nullptr;
};
