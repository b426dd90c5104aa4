#include <cstring>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

// True when the character at p is the single-byte character c; the first
// byte of a double-byte character never counts, whatever its value.
static bool IsSingle(const char* p, char c)
{
    return !CharactersDiffer(CharacterAt(p), static_cast<uint8_t>(c));
}

const char* FindExtension(const char* path)
{
    const char* dot = nullptr;
    const char* p = path;
    for (; *p != '\0'; p = PlatformCharNext(p)) {
        if (IsSingle(p, ' ') || IsSeparatorAt(p))
            dot = nullptr;
        else if (IsSingle(p, '.'))
            dot = p;
    }
    return dot != nullptr ? dot : p;
}

char* CutExtension(char* path)
{
    path[FindExtension(path) - path] = '\0';
    return path;
}

const char* FindFileNamePart(const char* path)
{
    const char* part = path;
    for (const char* p = path; *p != '\0'; p = PlatformCharNext(p)) {
        if (!IsSeparatorAt(p) && !IsSingle(p, ':'))
            continue;
        // A separator that ends the path, or doubles, starts no component:
        // the trailing separator stays with the name before it.
        const char* next = PlatformCharNext(p);
        if (*next != '\0' && !IsSeparatorAt(next))
            part = next;
    }
    return part;
}

bool StripLastComponent(char* path)
{
    char* cut = path;
    for (char* p = path; *p != '\0'; p = const_cast<char*>(PlatformCharNext(p))) {
        if (IsSeparatorAt(p)) {
            cut = p;
        } else if (IsSingle(p, ':')) {
            // A drive's separator belongs to the root and is never cut off.
            char* next = const_cast<char*>(PlatformCharNext(p));
            if (IsSeparatorAt(next))
                p = next;
            cut = const_cast<char*>(PlatformCharNext(p));
        }
    }
    if (*cut == '\0')
        return false;
    if (cut == path && IsSeparatorAt(path)) {
        if (path[1] == '\0')
            return false;
        path[1] = '\0';
        return true;
    }
    *cut = '\0';
    return true;
}

char* AppendBackslash(char* path)
{
    size_t length = strlen(path);
    if (length >= kPathSize - 1)
        return nullptr;
    char* end = path + length;
    if (length == 0)
        return end;
    if (!IsSeparatorAt(PlatformCharPrev(path, end))) {
        *end++ = '\\';
        *end = '\0';
    }
    return end;
}
