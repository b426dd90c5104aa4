/*
 * Fills SourceItem records and folder listings from POSIX calls. lstat tells whether the path
 * itself is a symbolic link, and statx then reads the target's type, size, identity and times. The
 * times are converted to 100-nanosecond counts from 1601.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include "tools/mrvpack/source_tree.h"

// 100-nanosecond steps from 1601 to 1970.
static const int64_t kUnixEpochInFileTime = 116444736000000000LL;

static FileTime ToFileTime(int64_t seconds, uint32_t nanoseconds)
{
    // For example, 1 second and 500 nanoseconds after 1970 gives 10000000 + 5 + the epoch offset.
    // Times before 1601 come out negative and are clamped to 0.
    int64_t value = seconds * 10000000LL + nanoseconds / 100 + kUnixEpochInFileTime;
    return value < 0 ? 0 : static_cast<FileTime>(value);
}

bool IsNativeSeparator(char c)
{
    return c == '/';
}

bool InspectPath(const std::string& nativePath, SourceItem& item, std::string& error)
{
    struct stat link;
    // lstat does not follow the link; it is used only to learn whether the path is itself a link.
    if (lstat(nativePath.c_str(), &link) != 0) {
        error = strerror(errno);
        return false;
    }
    struct statx info;
    if (statx(AT_FDCWD, nativePath.c_str(), 0,
              STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_INO | STATX_ATIME | STATX_MTIME |
                  STATX_BTIME,
              &info) != 0) {
        // statx follows links, so a dangling link fails here while lstat succeeded.
        error = S_ISLNK(link.st_mode) ? "a link that leads nowhere" : strerror(errno);
        return false;
    }
    item.followed = S_ISLNK(link.st_mode);
    // Major and minor are packed into one 64-bit value, so that the pair identifies the device.
    item.device = (static_cast<uint64_t>(info.stx_dev_major) << 32) | info.stx_dev_minor;
    item.inode = info.stx_ino;
    if (S_ISDIR(info.stx_mode)) {
        item.isDirectory = true;
        item.attributes = kAttrDirectory;
    } else if (S_ISREG(info.stx_mode)) {
        item.size = info.stx_size;
        item.attributes = kAttrArchive;
        // Read-only means the owner has no write permission; group and other bits are ignored.
        if ((info.stx_mode & S_IWUSR) == 0)
            item.attributes |= kAttrReadOnly;
    } else {
        error = "not a regular file or folder";
        return false;
    }
    item.writeTime = ToFileTime(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
    item.accessTime = ToFileTime(info.stx_atime.tv_sec, info.stx_atime.tv_nsec);
    // Not every file system keeps a birth time; the last write is the best
    // stand-in for one.
    item.creationTime = (info.stx_mask & STATX_BTIME) != 0
                            ? ToFileTime(info.stx_btime.tv_sec, info.stx_btime.tv_nsec)
                            : item.writeTime;
    return true;
}

bool ListFolder(const std::string& nativePath, std::vector<std::string>& names, std::string& error)
{
    DIR* folder = opendir(nativePath.c_str());
    if (folder == nullptr) {
        error = strerror(errno);
        return false;
    }
    // errno is reset before each readdir, because a null return means either the end of the folder
    // or an error, and only errno tells them apart.
    errno = 0;
    while (struct dirent* entry = readdir(folder)) {
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
        errno = 0;
    }
    bool complete = errno == 0;
    if (!complete)
        error = strerror(errno);
    closedir(folder);
    return complete;
}
