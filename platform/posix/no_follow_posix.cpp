#include "platform/posix/no_follow_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/native_path_posix.h"

static char refusedLink[kNativePathSize];

#ifdef O_PATH
// Asks no read permission of a folder, only the search permission that
// walking through it needs anyway; a link opens as itself and is seen by fstat.
static const int kFolderFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#else
static const int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

static void Remember(const char* native, size_t length)
{
    if (length >= sizeof refusedLink)
        length = sizeof refusedLink - 1;
    memcpy(refusedLink, native, length);
    refusedLink[length] = '\0';
}

static bool IsLinkAt(int folder, const char* name)
{
    struct stat info;
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

bool RefuseIfLink(int folder, const char* name, const char* native)
{
    if (!IsLinkAt(folder, name))
        return false;
    Remember(native, strlen(native));
    return true;
}

void ForgetRefusedLink()
{
    refusedLink[0] = '\0';
}

const char* LastRefusedLink()
{
    return refusedLink;
}

// Steps from `folder` into its entry `name`, which must be a real folder.
// Closes `folder` in every case; -1 with errno set when the step is refused.
static int StepInto(int folder, const char* name, const char* native, size_t prefixLength)
{
    int next = openat(folder, name, kFolderFlags);
    int error = errno;
    bool link = false;
    if (next >= 0) {
        struct stat info = {};
        if (fstat(next, &info) == 0 && S_ISDIR(info.st_mode)) {
            close(folder);
            return next;
        }
        link = S_ISLNK(info.st_mode);
        error = link ? ELOOP : ENOTDIR;
        close(next);
    } else {
        link = IsLinkAt(folder, name);
    }
    if (link)
        Remember(native, prefixLength);
    close(folder);
    errno = error;
    return -1;
}

int OpenParentNoFollow(const char* native, char* name, size_t nameSize)
{
    // Each writing operation starts here: what is remembered belongs to it.
    ForgetRefusedLink();
    size_t length = strlen(native);
    if (length == 0) {
        errno = ENOENT;
        return -1;
    }
    // A trailing separator names the same thing as the path without it.
    while (length > 1 && native[length - 1] == '/')
        --length;
    size_t lastStart = length;
    while (lastStart > 0 && native[lastStart - 1] != '/')
        --lastStart;
    const char* last = native + lastStart;
    size_t lastLength = length - lastStart;
    if (lastLength == 0) {
        last = "."; // the root itself, held by itself
        lastLength = 1;
    }
    if (lastLength >= nameSize) {
        errno = ENAMETOOLONG;
        return -1;
    }
    memcpy(name, last, lastLength);
    name[lastLength] = '\0';

    int folder = open(native[0] == '/' ? "/" : ".", kFolderFlags | O_DIRECTORY);
    char component[kNativePathSize];
    size_t p = 0;
    while (folder >= 0 && p < lastStart) {
        while (p < lastStart && native[p] == '/')
            ++p;
        if (p == lastStart)
            break;
        size_t start = p;
        while (p < lastStart && native[p] != '/')
            ++p;
        memcpy(component, native + start, p - start);
        component[p - start] = '\0';
        folder = StepInto(folder, component, native, p);
    }
    return folder;
}
