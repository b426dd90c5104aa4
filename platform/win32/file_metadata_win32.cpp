/*
 * Sets a file's attributes and its creation, access and write times by path, splitting the core's
 * 64-bit tick counts into FILETIME halves.
 */
#include <windows.h>

#include "platform/platform.h"

bool PlatformSetFileAttributes(const char* path, uint32_t attributes)
{
    return SetFileAttributesA(path, attributes) != FALSE;
}

static FILETIME ToFiletime(FileTime time)
{
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(time & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(time >> 32);
    return result;
}

bool PlatformSetFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                          const FileTime* write)
{
    // The file must already exist and open for writing; otherwise nothing is set and false comes
    // back.
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME times[3];
    if (creation != nullptr)
        times[0] = ToFiletime(*creation);
    if (access != nullptr)
        times[1] = ToFiletime(*access);
    if (write != nullptr)
        times[2] = ToFiletime(*write);
    // A null time is passed on as null, which leaves that time unchanged, so its slot in times is
    // never read.
    BOOL set = SetFileTime(file, creation ? &times[0] : nullptr, access ? &times[1] : nullptr,
                           write ? &times[2] : nullptr);
    CloseHandle(file);
    return set != FALSE;
}
