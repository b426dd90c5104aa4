#include <cstring>
#include <new>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

bool FileExists(const char* path)
{
    return PlatformFileExists(path);
}

// Where the creation of a chain's prefixes starts. The first character is
// never a cut point, so a leading backslash stays with the first folder. A
// network path's "\\server\share" cannot be made as directories: the
// system refuses "\\" and "\\server" outright (error 3, not "already
// exists"), which would fail every chain on a share, so the first prefix
// made there is the first folder inside the share.
static const char* FirstCutCandidate(const char* path)
{
    if (IsSeparatorAt(path) && IsSeparatorAt(path + 1)) {
        const char* p = path + 2;
        for (int part = 0; part < 2 && *p != '\0'; ++part) {
            while (*p != '\0' && !IsSeparatorAt(p))
                p = PlatformCharNext(p);
            if (*p != '\0')
                p = PlatformCharNext(p);
        }
        return p;
    }
    return path[0] != '\0' ? PlatformCharNext(path) : path;
}

bool MakeDirectoryChain(const char* path)
{
    size_t length = strlen(path);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy == nullptr)
        return false;
    memcpy(copy, path, length + 1);
    if (length == 0) {
        delete[] copy;
        return true;
    }
    // Separators that end the path name no folder of their own: "dest\\" is
    // "dest". A root keeps its separator ("C:\\", "\\").
    for (;;) {
        char* last = const_cast<char*>(PlatformCharPrev(copy, copy + length));
        if (last == copy || !IsSeparatorAt(last) || last[-1] == ':')
            break;
        *last = '\0';
        length = static_cast<size_t>(last - copy);
    }

    DirectoryResult first = PlatformCreateDirectory(copy);
    if (first != DirectoryFailed) {
        delete[] copy;
        return true;
    }
    // Build the chain from the top. The scan steps by whole characters, so
    // a trail byte equal to a backslash does not cut a name in two.
    bool made = true;
    char* p = const_cast<char*>(FirstCutCandidate(copy));
    for (;;) {
        while (*p != '\0' && !IsSeparatorAt(p))
            p = const_cast<char*>(PlatformCharNext(p));
        char separator = *p;
        *p = '\0';
        if (PlatformCreateDirectory(copy) == DirectoryFailed) {
            made = false;
            break;
        }
        if (separator == '\0')
            break;
        *p = separator;
        p = const_cast<char*>(PlatformCharNext(p));
    }
    delete[] copy;
    return made;
}
