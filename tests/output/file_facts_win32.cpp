/*
 * Reads the same facts through the Windows API. A held file is an open handle whose share mode
 * refuses deletion until the destructor closes it.
 */
#include <windows.h>

#include "tests/output/file_facts.h"

bool LastWriteTime(const std::string& corePath, FileTime* time)
{
    // Backup semantics lets directories open too.
    HANDLE file = CreateFileA(corePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME write;
    BOOL got = GetFileTime(file, nullptr, nullptr, &write);
    CloseHandle(file);
    *time = (static_cast<uint64_t>(write.dwHighDateTime) << 32) | write.dwLowDateTime;
    return got != 0;
}

uint32_t FileAttributes(const std::string& corePath)
{
    DWORD attributes = GetFileAttributesA(corePath.c_str());
    // A failure maps to ~0u, as in the native build.
    return attributes == INVALID_FILE_ATTRIBUTES ? ~0u : static_cast<uint32_t>(attributes);
}

bool MakeReadOnly(const std::string& corePath)
{
    // Replaces the whole attribute word, so archive and every other bit are cleared.
    return SetFileAttributesA(corePath.c_str(), FILE_ATTRIBUTE_READONLY) != 0;
}

bool UseTimeZone(const char*)
{
    return false;
}

HeldFile::HeldFile(const std::string& corePath) : path(corePath)
{
    // Without FILE_SHARE_DELETE, deleting or renaming the file fails while this handle is open.
    HANDLE file = CreateFileA(corePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    held = file != INVALID_HANDLE_VALUE;
    handle = held ? file : nullptr;
}

HeldFile::~HeldFile()
{
    if (held)
        CloseHandle(static_cast<HANDLE>(handle));
}
