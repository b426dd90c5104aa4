#include "output/name_check.h"

#include "pathutil/pathutil.h"
#include "platform/platform.h"

static char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the `length` bytes at `upper` are `device`.
static bool Spells(const char* upper, long length, const char* device)
{
    long i = 0;
    while (i < length && device[i] != '\0' && upper[i] == device[i])
        ++i;
    return i == length && device[i] == '\0';
}

// The digit after "COM" or "LPT": 0-9, or a superscript 1, 2 or 3, as one
// byte or as its two UTF-8 bytes.
static bool IsPortDigit(const unsigned char* digit, long length)
{
    if (length == 1)
        return (digit[0] >= '0' && digit[0] <= '9') || digit[0] == 0xB9 || digit[0] == 0xB2 ||
               digit[0] == 0xB3;
    return length == 2 && digit[0] == 0xC2 &&
           (digit[1] == 0xB9 || digit[1] == 0xB2 || digit[1] == 0xB3);
}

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
    char upper[8] = {};
    if (length < 3 || length > 7)
        return false;
    for (long i = 0; i < length; ++i)
        upper[i] = Upper(start[i]);
    static const char* const plain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : plain) {
        if (Spells(upper, length, device))
            return true;
    }
    if (length < 4 || !(Spells(upper, 3, "COM") || Spells(upper, 3, "LPT")))
        return false;
    return IsPortDigit(reinterpret_cast<const unsigned char*>(start) + 3, length - 3);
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
    if (p[0] != '\0' && !PlatformIsLeadByte(static_cast<unsigned char>(p[0])) && p[1] == ':')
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
