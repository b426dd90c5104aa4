#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "platform/common/unique_file.h"
#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"

bool PlatformIsRegularFile(const char* path)
{
    char native[kNativePathSize];
    struct stat info;
    return ToNativePath(path, native, sizeof native) && lstat(native, &info) == 0 &&
           S_ISREG(info.st_mode);
}

// O_EXCL: a name that is taken, by a file or by a link to anywhere, fails
// instead of being opened.
static FILE* CreateNewFile(const char* path, bool* taken)
{
    char native[kNativePathSize];
    if (!ToNativePath(path, native, sizeof native))
        return nullptr;
    int fd = open(native, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        *taken = errno == EEXIST;
        return nullptr;
    }
    FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        close(fd);
        unlink(native);
    }
    return stream;
}

FILE* PlatformCreateUniqueFile(const char* prefix, char* path, size_t size)
{
    static uint32_t calls = 0;
    struct timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    uint32_t seed = static_cast<uint32_t>(getpid()) * 2654435761u ^
                    static_cast<uint32_t>(now.tv_nsec) ^ (++calls << 20);
    return CreateUnderUniqueName(prefix, path, size, seed, CreateNewFile);
}

// The new file takes the old one's permissions, as the old one's content
// would have when it was overwritten in place, and stays writable by its
// owner: the entry's own read-only attribute is applied after this. Set-id
// bits are not carried over to data they were never given for.
bool PlatformReplaceFile(const char* source, const char* target)
{
    char nativeSource[kNativePathSize];
    char nativeTarget[kNativePathSize];
    if (!ToNativePath(source, nativeSource, sizeof nativeSource) ||
        !ToNativePath(target, nativeTarget, sizeof nativeTarget))
        return false;
    struct stat old;
    if (lstat(nativeTarget, &old) == 0 && S_ISREG(old.st_mode))
        chmod(nativeSource, (old.st_mode & 0777) | S_IWUSR);
    return rename(nativeSource, nativeTarget) == 0;
}

bool PlatformDeleteFile(const char* path)
{
    char native[kNativePathSize];
    return ToNativePath(path, native, sizeof native) && unlink(native) == 0;
}
