#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"

// Paths handed to the core come in its own form, with backslashes, so that
// its path functions find the components; they go back at the seam.

bool PlatformSetCurrentDirectory(const char* path)
{
    char native[kNativePathSize];
    return ToNativePath(path, native, sizeof native) && chdir(native) == 0;
}

bool PlatformGetTempPath(char* buffer, size_t size)
{
    const char* folder = getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0')
        folder = "/tmp";
    size_t length = strlen(folder);
    bool needsSeparator = folder[length - 1] != '/';
    if (length + (needsSeparator ? 1 : 0) >= size)
        return false;
    memcpy(buffer, folder, length);
    if (needsSeparator)
        buffer[length++] = '/';
    buffer[length] = '\0';
    ToCorePath(buffer);
    return true;
}

bool PlatformGetModulePath(char* buffer, size_t size)
{
    if (size == 0)
        return false;
    ssize_t length = readlink("/proc/self/exe", buffer, size);
    // A full buffer may mean a cut path: refuse rather than hand on a wrong one.
    if (length <= 0 || static_cast<size_t>(length) >= size)
        return false;
    buffer[length] = '\0';
    ToCorePath(buffer);
    return true;
}
