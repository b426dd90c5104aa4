#include "output/name_check.h"

#include "pathutil/pathutil.h"
#include "platform/platform.h"

static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Windows opens the device whatever extension follows the base name and
// whatever trailing spaces it has: "con", "Con.txt" and "COM1 .log" all name
// a device, in any folder.
static bool IsDeviceName(const char* start, const char* end)
{
    const char* base = start;
    while (base < end && *base != '.')
        ++base;
    while (base > start && base[-1] == ' ')
        --base;
    const long length = base - start;
    char upper[8] = {};
    if (length < 3 || length > 7)
        return false;
    for (long i = 0; i < length; ++i)
        upper[i] = Upper(start[i]);
    static const char* const plain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : plain) {
        const char* a = device;
        const char* b = upper;
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == '\0' && *b == '\0')
            return true;
    }
    // COM1..COM9 and LPT1..LPT9 (superscript digits too, as Windows does).
    if (length == 4 && ((upper[0] == 'C' && upper[1] == 'O' && upper[2] == 'M') ||
                        (upper[0] == 'L' && upper[1] == 'P' && upper[2] == 'T'))) {
        unsigned char digit = static_cast<unsigned char>(upper[3]);
        return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
    }
    return false;
}

bool IsUnsafeWindowsName(const char* name)
{
    const char* p = name;
    // A drive prefix is the one place a colon belongs.
    if (p[0] != '\0' && !PlatformIsLeadByte(static_cast<unsigned char>(p[0])) && p[1] == ':')
        p += 2;
    while (*p != '\0') {
        const char* start = p;
        // The last character's first byte: a trail byte is never taken for a
        // dot or a space.
        const char* last = nullptr;
        while (*p != '\0' && !IsSeparatorAt(p)) {
            if (*p == ':')
                return true;
            last = p;
            p = PlatformCharNext(p);
        }
        const long length = p - start;
        const bool dotOrDotDot =
            (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
        if (last != nullptr && !dotOrDotDot && (*last == '.' || *last == ' '))
            return true;
        if (IsDeviceName(start, p))
            return true;
        if (*p != '\0')
            ++p;
    }
    return false;
}
