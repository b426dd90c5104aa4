#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"
#include "platform/posix/no_follow_posix.h"
#include "platform/posix/wildcard_posix.h"

static int OpenFlags(const char* mode)
{
    int flags = strchr(mode, '+') != nullptr ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (mode[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    if (strchr(mode, 'x') != nullptr)
        flags |= O_EXCL;
    return flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
}

// Reading follows links: the archive is wherever the user's path leads.
// Writing never does, neither in the folders on the way nor at the file
// itself, where O_NOFOLLOW also keeps O_CREAT from making a dangling link's
// target.
FILE* PlatformOpenStream(const char* path, const char* mode)
{
    char native[kNativePathSize];
    if (!ToNativePath(path, native, sizeof native))
        return nullptr;
    if (mode[0] == 'r' && strchr(mode, '+') == nullptr)
        return fopen(native, mode);
    char name[kNativePathSize];
    int folder = OpenParentNoFollow(native, name, sizeof name);
    if (folder < 0)
        return nullptr;
    int fd = openat(folder, name, OpenFlags(mode), 0666);
    if (fd < 0) {
        int error = errno;
        RefuseIfLink(folder, name, native);
        close(folder);
        errno = error;
        return nullptr;
    }
    close(folder);
    FILE* stream = fdopen(fd, mode);
    if (stream == nullptr)
        close(fd);
    return stream;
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
    char name[kNativePathSize];
    int folder = OpenParentNoFollow(native, name, sizeof name);
    if (folder < 0)
        return DirectoryFailed;
    DirectoryResult result = DirectoryFailed;
    if (mkdirat(folder, name, 0777) == 0)
        result = DirectoryCreated;
    // A link to a folder is no folder of ours: taking it as one would put
    // the entries below it wherever it points.
    else if (errno == EEXIST && !RefuseIfLink(folder, name, native))
        result = DirectoryAlreadyExists;
    close(folder);
    return result;
}
