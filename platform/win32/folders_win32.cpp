#include <windows.h>

#include "platform/platform.h"

bool PlatformSetCurrentDirectory(const char* path)
{
    return SetCurrentDirectoryA(path) != FALSE;
}

bool PlatformGetTempPath(char* buffer, size_t size)
{
    // The result counts the terminator only when the buffer was too small.
    DWORD length = GetTempPathA(static_cast<DWORD>(size), buffer);
    return length != 0 && length < size;
}

bool PlatformGetModulePath(char* buffer, size_t size)
{
    // A result that fills the buffer is a cut path.
    DWORD length = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    return length != 0 && length < size;
}
