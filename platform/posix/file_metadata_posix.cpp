#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"
#include "platform/posix/no_follow_posix.h"

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
static const uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

// Through a descriptor opened without following a link nothing can be
// swapped in after the check; a file its owner may not read cannot be opened
// so, and is changed by name, right after the check that it is no link.
static bool ChangeMode(int folder, const char* name, mode_t mode)
{
    int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == EACCES && fchmodat(folder, name, mode, 0) == 0;
    bool changed = fchmod(fd, mode) == 0;
    close(fd);
    return changed;
}

// Only read-only has a POSIX meaning; hidden, system, archive and the
// directory bit are accepted and dropped, as the file system has no place for them.
// A link is refused, never followed to whatever it points at.
bool PlatformSetFileAttributes(const char* path, uint32_t attributes)
{
    char native[kNativePathSize];
    if (!ToNativePath(path, native, sizeof native))
        return false;
    char name[kNativePathSize];
    int folder = OpenParentNoFollow(native, name, sizeof name);
    if (folder < 0)
        return false;
    struct stat info;
    bool done = false;
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        RefuseIfLink(folder, name, native)) {
        done = false;
    } else if (S_ISDIR(info.st_mode)) {
        // Read-only on a Windows folder does not stop files being made in it;
        // clearing a directory's write bits would, so folders keep theirs.
        done = true;
    } else {
        mode_t mode = info.st_mode & 07777;
        if (attributes & kAttributeReadOnly)
            mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
        else
            mode |= S_IWUSR;
        done = ChangeMode(folder, name, mode);
    }
    close(folder);
    return done;
}

static struct timespec ToTimespec(const FileTime* time)
{
    struct timespec result;
    if (time == nullptr) {
        result.tv_sec = 0;
        result.tv_nsec = UTIME_OMIT;
        return result;
    }
    // Floor division keeps the nanoseconds positive for times before 1970.
    int64_t ticks = static_cast<int64_t>(*time - kUnixEpochAsFileTime);
    int64_t seconds = ticks / 10000000;
    int64_t rest = ticks % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(rest * 100);
    return result;
}

// Like the Win32 version, the file is opened for writing: a read-only file or
// a directory refuses, which is why times go on before the attributes.
// POSIX keeps no creation time, so that one is dropped.
bool PlatformSetFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                          const FileTime* write)
{
    (void)creation;
    char native[kNativePathSize];
    if (!ToNativePath(path, native, sizeof native))
        return false;
    char name[kNativePathSize];
    int folder = OpenParentNoFollow(native, name, sizeof name);
    if (folder < 0)
        return false;
    // O_NOFOLLOW: the times of a link's target are not ours to set.
    int fd = openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        RefuseIfLink(folder, name, native);
    close(folder);
    if (fd < 0)
        return false;
    struct timespec times[2] = {ToTimespec(access), ToTimespec(write)};
    bool set = futimens(fd, times) == 0;
    close(fd);
    return set;
}
