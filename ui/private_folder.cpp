#include "ui/private_folder.h"

#include <windows.h>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

// RtlGenRandom, advapi32's export under this name.
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace {

// A name taken by another process only makes the next attempt; so many
// taken in a row means something else is wrong.
enum { kAttempts = 16, kRandomBytes = 8, kRemoveAttempts = 20, kRemovePauseMs = 250 };

// Removes what the folder holds and then the folder itself. An entry that
// is a reparse point (symbolic link, junction) is removed as such, never
// entered.
bool RemoveTree(const char* folder)
{
    bool removed = true;
    char path[kPathSize];
    WIN32_FIND_DATAA found;
    HANDLE search = JoinPaths(path, folder, "*") != nullptr ? FindFirstFileA(path, &found)
                                                            : INVALID_HANDLE_VALUE;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const char* name = found.cFileName;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) {
                continue;
            }
            const DWORD attributes = found.dwFileAttributes;
            const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (JoinPaths(path, folder, name) == nullptr) {
                removed = false;
            } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removed = (link ? RemoveDirectoryA(path) : RemoveTree(path)) && removed;
            } else {
                // A read-only file is removed too; a link's attributes are
                // left alone (they could be its target's).
                if (!link) {
                    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
                }
                removed = DeleteFileA(path) && removed;
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SetFileAttributesA(folder, FILE_ATTRIBUTE_NORMAL);
    return RemoveDirectoryA(folder) && removed;
}

} // namespace

bool CreatePrivateFolder(char* path)
{
    char temp[kPathSize];
    if (!PlatformGetTempPath(temp, sizeof temp)) {
        return false;
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        unsigned char random[kRandomBytes];
        if (!SystemFunction036(random, sizeof random)) {
            return false;
        }
        char name[4 + 2 * kRandomBytes] = "mrv";
        for (int i = 0; i < kRandomBytes; ++i) {
            name[3 + 2 * i] = "0123456789abcdef"[random[i] >> 4];
            name[4 + 2 * i] = "0123456789abcdef"[random[i] & 15];
        }
        name[sizeof name - 1] = 0;
        if (JoinPaths(path, temp, name) == nullptr) {
            return false;
        }
        // Fails when the name is there, whoever made it: never a folder that
        // another process prepared.
        if (CreateDirectoryA(path, nullptr)) {
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    return false;
}

bool RemovePrivateFolder(const char* folder)
{
    // The current folder may be in it (the last volume's folder).
    char temp[kPathSize];
    if (PlatformGetTempPath(temp, sizeof temp)) {
        SetCurrentDirectoryA(temp);
    }
    for (int attempt = 0; attempt < kRemoveAttempts; ++attempt) {
        if (RemoveTree(folder)) {
            return true;
        }
        // A pause that still answers a broadcast message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kRemovePauseMs, 0);
    }
    return false;
}
