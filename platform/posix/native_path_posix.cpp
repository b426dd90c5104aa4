#include "platform/posix/native_path_posix.h"

#include "platform/platform.h"

bool ToNativePath(const char* path, char* native, size_t size)
{
    size_t used = 0;
    for (const char* p = path; *p != '\0';) {
        const char* next = PlatformCharNext(p);
        size_t length = static_cast<size_t>(next - p);
        if (used + length >= size)
            return false;
        if (length == 1 && *p == '\\') {
            native[used++] = '/';
        } else {
            for (size_t i = 0; i < length; ++i)
                native[used++] = p[i];
        }
        p = next;
    }
    native[used] = '\0';
    return true;
}

void ToCorePath(char* path)
{
    // 0x2F is never a trail byte of the double-byte code pages, so bytes will do.
    for (char* p = path; *p != '\0'; ++p) {
        if (*p == '/')
            *p = '\\';
    }
}
