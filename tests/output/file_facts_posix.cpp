/*
 * Answers the file-fact questions with POSIX and Linux calls. Times and the read-only bit come
 * from stat. A held file is pinned with the file system's immutable flag, which is set at
 * construction and cleared at destruction only if setting it worked.
 */
#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <sys/stat.h>
#include <time.h>

#include "tests/output/file_facts.h"
#include "tests/support/recording_ui.h"

// 100-nanosecond ticks from 1601 to 1970, which put a Unix time on the Windows file-time scale: an
// mtime of 1 s and 500 ns becomes this plus 10000000 plus 5.
static const uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

bool LastWriteTime(const std::string& corePath, FileTime* time)
{
    struct stat info;
    if (stat(NativePath(corePath).c_str(), &info) != 0)
        return false;
    *time = kUnixEpochAsFileTime + static_cast<uint64_t>(info.st_mtim.tv_sec) * 10000000ULL +
            static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
    return true;
}

uint32_t FileAttributes(const std::string& corePath)
{
    struct stat info;
    if (stat(NativePath(corePath).c_str(), &info) != 0)
        return ~0u;
    uint32_t attributes = 0;
    // Only the owner's write bit decides read-only.
    if ((info.st_mode & S_IWUSR) == 0)
        attributes |= 0x01;
    if (S_ISDIR(info.st_mode))
        attributes |= 0x10;
    return attributes;
}

bool MakeReadOnly(const std::string& corePath)
{
    return chmod(NativePath(corePath).c_str(), 0444) == 0;
}

bool UseTimeZone(const char* tz)
{
    setenv("TZ", tz, 1);
    tzset();
    return true;
}

static bool SetImmutable(const std::string& nativePath, bool on)
{
    // O_NOFOLLOW makes a symbolic link fail here instead of flagging its target.
    int fd = open(nativePath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    // The flags are read first so that only the immutable bit changes.
    bool set = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (set) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        set = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return set;
}

HeldFile::HeldFile(const std::string& corePath) : path(NativePath(corePath))
{
    held = SetImmutable(path, true);
}

HeldFile::~HeldFile()
{
    if (held)
        SetImmutable(path, false);
}
