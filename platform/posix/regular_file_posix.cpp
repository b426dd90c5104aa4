#include <sys/stat.h>

#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"

// A link counts as what it leads to, as it would for the program started
// through it.
bool PlatformIsRegularFile(const char* path)
{
    char native[kNativePathSize];
    if (path[0] == '\0' || !ToNativePath(path, native, sizeof native))
        return false;
    struct stat info;
    return stat(native, &info) == 0 && S_ISREG(info.st_mode);
}
