#include "pathutil/pathutil.h"

#include "platform/platform.h"

uint16_t CharacterAt(const char* p)
{
    uint8_t first = static_cast<uint8_t>(p[0]);
    if (first == 0)
        return 0;
    return static_cast<uint16_t>(first | (static_cast<uint8_t>(p[1]) << 8));
}

bool CharactersDiffer(uint16_t atPosition, uint16_t sought)
{
    uint8_t low = static_cast<uint8_t>(atPosition & 0xFF);
    if (low != (sought & 0xFF))
        return true;
    // Only a double-byte character has a second byte that belongs to it;
    // after a single-byte one the next byte is the next character.
    if (PlatformIsLeadByte(low))
        return atPosition != sought;
    return false;
}

const char* FindCharacter(const char* s, uint16_t sought)
{
    for (const char* p = s; *p != '\0'; p = PlatformCharNext(p)) {
        if (!CharactersDiffer(CharacterAt(p), sought))
            return p;
    }
    return nullptr;
}

const char* FindLastCharacter(const char* s, const char* limit, uint16_t sought)
{
    const char* found = nullptr;
    for (const char* p = s; *p != '\0' && (limit == nullptr || p < limit);
         p = PlatformCharNext(p)) {
        if (!CharactersDiffer(CharacterAt(p), sought))
            found = p;
    }
    return found;
}

bool IsSeparatorAt(const char* p)
{
    return !CharactersDiffer(CharacterAt(p), '\\') || !CharactersDiffer(CharacterAt(p), '/');
}

const char* FindNextSeparator(const char* s)
{
    const char* p = s;
    while (*p != '\0' && !IsSeparatorAt(p))
        p = PlatformCharNext(p);
    return p;
}

const char* FindLastSeparator(const char* s, const char* limit)
{
    const char* found = s;
    for (const char* p = s; *p != '\0' && (limit == nullptr || p < limit);
         p = PlatformCharNext(p)) {
        if (IsSeparatorAt(p))
            found = p;
    }
    return found;
}

bool SlashesToBackslashes(char* s)
{
    // Byte by byte on purpose: 0x2F is never the trail byte of a double-byte
    // character, so no character is split.
    bool hasBackslash = false;
    for (char* p = s; *p != '\0'; ++p) {
        if (*p == '/')
            *p = '\\';
        if (*p == '\\')
            hasBackslash = true;
    }
    return hasBackslash;
}

void CopyText(char* destination, const char* source, uint32_t size)
{
    if (size == 0)
        return;
    uint32_t i = 0;
    for (; i + 1 < size && source[i] != '\0'; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
}
