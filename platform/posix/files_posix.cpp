#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"
#include "platform/posix/wildcard_posix.h"

FILE* PlatformOpenStream(const char* path, const char* mode)
{
    char native[kNativePathSize];
    if (!ToNativePath(path, native, sizeof native))
        return nullptr;
    return fopen(native, mode);
}

// A search pattern may hold wildcards in its last component only, as on Windows.
static bool MatchInFolder(char* native)
{
    char* slash = strrchr(native, '/');
    const char* pattern = native;
    const char* folder = ".";
    if (slash != nullptr) {
        *slash = '\0';
        pattern = slash + 1;
        folder = (slash == native) ? "/" : native;
    }
    DIR* dir = opendir(folder);
    if (dir == nullptr)
        return false;
    bool found = false;
    while (!found) {
        struct dirent* entry = readdir(dir);
        if (entry == nullptr)
            break;
        found = MatchesWildcards(pattern, entry->d_name);
    }
    closedir(dir);
    return found;
}

bool PlatformFileExists(const char* path)
{
    char native[kNativePathSize];
    if (path[0] == '\0' || !ToNativePath(path, native, sizeof native))
        return false;
    const char* slash = strrchr(native, '/');
    if (HasWildcards(slash != nullptr ? slash + 1 : native))
        return MatchInFolder(native);
    struct stat info;
    return stat(native, &info) == 0;
}

DirectoryResult PlatformCreateDirectory(const char* path)
{
    char native[kNativePathSize];
    if (!ToNativePath(path, native, sizeof native))
        return DirectoryFailed;
    if (mkdir(native, 0777) == 0)
        return DirectoryCreated;
    return errno == EEXIST ? DirectoryAlreadyExists : DirectoryFailed;
}
