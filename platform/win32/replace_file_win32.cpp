#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>

#include "platform/common/unique_file.h"
#include "platform/platform.h"

bool PlatformIsRegularFile(const char* path)
{
    const DWORD kNotPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT;
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotPlain) == 0;
}

// CREATE_NEW: a name that is taken, by a file or by a link, fails instead of
// being opened. Shared like the streams of PlatformOpenStream.
static FILE* CreateNewFile(const char* path, bool* taken)
{
    const DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, kShared, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        *taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        return nullptr;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        DeleteFileA(path);
        return nullptr;
    }
    FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) {
        _close(fd);
        DeleteFileA(path);
    }
    return stream;
}

FILE* PlatformCreateUniqueFile(const char* prefix, char* path, size_t size)
{
    static DWORD calls = 0;
    DWORD seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount() ^ (++calls << 20);
    return CreateUnderUniqueName(prefix, path, size, seed, CreateNewFile);
}

// MoveFileEx refuses to replace a read-only file (and some systems a hidden
// or system one): those attributes are cleared for the move only, and put
// back when the move fails.
bool PlatformReplaceFile(const char* source, const char* target)
{
    const DWORD kBlocking = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    DWORD old = GetFileAttributesA(target);
    bool cleared = false;
    if (old != INVALID_FILE_ATTRIBUTES && (old & kBlocking) != 0) {
        DWORD rest = old & ~kBlocking;
        cleared = SetFileAttributesA(target, rest != 0 ? rest : FILE_ATTRIBUTE_NORMAL) != FALSE;
    }
    if (MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING))
        return true;
    if (cleared)
        SetFileAttributesA(target, old);
    return false;
}

bool PlatformDeleteFile(const char* path)
{
    return DeleteFileA(path) != FALSE;
}
