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

bool PlatformIsRegularFile(const char* path)
{
    // Unlike a directory search, the attributes take no wildcards.
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

DirectoryResult PlatformCreateDirectory(const char* path)
{
    if (CreateDirectoryA(path, nullptr))
        return DirectoryCreated;
    return GetLastError() == ERROR_ALREADY_EXISTS ? DirectoryAlreadyExists : DirectoryFailed;
}
