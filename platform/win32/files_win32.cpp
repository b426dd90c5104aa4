#include <windows.h>
#include <share.h>
#include <stdio.h>

#include "platform/platform.h"

FILE* PlatformOpenStream(const char* path, const char* mode)
{
    // Shared both ways: the archive may be open twice (program and volume),
    // and another program may be reading a file being written.
    return _fsopen(path, mode, _SH_DENYNO);
}

bool PlatformFileExists(const char* path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

DirectoryResult PlatformCreateDirectory(const char* path)
{
    if (CreateDirectoryA(path, nullptr))
        return DirectoryCreated;
    return GetLastError() == ERROR_ALREADY_EXISTS ? DirectoryAlreadyExists : DirectoryFailed;
}
