#include "output/name_check.h"

#include <cstring>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

// Windows opens the device whatever extension follows the base name and
// whatever trailing spaces it has: "con", "Con.txt" and "COM1 .log" all name
// a device, in any folder.
bool IsWindowsDeviceName(const char* start, const char* end)
{
    const char* base = start;
    while (base < end && *base != '.')
        ++base;
    while (base > start && base[-1] == ' ')
        --base;
    const long length = base - start;
    if (length < 3 || length > 7)
        return false;
    char upper[8] = {};
    for (long i = 0; i < length; ++i)
        upper[i] = start[i] >= 'a' && start[i] <= 'z' ? static_cast<char>(start[i] - 32) : start[i];
    static const char kPlain[] = "CON\0PRN\0AUX\0NUL\0CONIN$\0CONOUT$\0";
    for (const char* device = kPlain; *device != '\0'; device += strlen(device) + 1) {
        if (strcmp(upper, device) == 0)
            return true;
    }
    // COM0-COM9 and LPT0-LPT9, and with a superscript 1, 2 or 3: the code
    // page's one byte, or its two UTF-8 bytes.
    if (strncmp(upper, "COM", 3) != 0 && strncmp(upper, "LPT", 3) != 0)
        return false;
    const unsigned char* digit = reinterpret_cast<const unsigned char*>(upper) + 3;
    unsigned char last = digit[0];
    if (length == 5 && last == 0xC2)
        last = digit[1];
    else if (length != 4 || (last >= '0' && last <= '9'))
        return length == 4;
    return last == 0xB9 || last == 0xB2 || last == 0xB3;
}

// '*', '?', '<', '>', '|', '"' and the control characters. All but '|' lie
// below 0x40, where no double-byte code page puts a trail byte; the caller
// asks only at the first byte of a character, so a trail byte 0x7C is never
// taken for '|'.
static bool IsForbiddenCharacter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || c == '*' || c == '?' || c == '<' || c == '>' || c == '|' || c == '"';
}

bool IsUnsafeWindowsName(const char* name)
{
    const char* p = name;
    // A drive prefix is the one place a colon belongs.
    if (HasDrivePrefix(p))
        p += 2;
    while (*p != '\0') {
        const char* start = p;
        // The last character's first byte: a trail byte is never taken for a
        // dot or a space.
        const char* last = nullptr;
        while (*p != '\0' && !IsSeparatorAt(p)) {
            if (*p == ':' || IsForbiddenCharacter(*p))
                return true;
            last = p;
            p = PlatformCharNext(p);
        }
        const long length = p - start;
        const bool dotOrDotDot =
            (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
        if (last != nullptr && !dotOrDotDot && (*last == '.' || *last == ' '))
            return true;
        if (IsWindowsDeviceName(start, p))
            return true;
        if (*p != '\0')
            ++p;
    }
    return false;
}
