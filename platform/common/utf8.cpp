#include "platform/common/utf8.h"

bool Utf8OpensSequence(unsigned char c)
{
    return c >= 0xC2 && c <= 0xF4;
}

uint32_t Utf8CharacterLength(const char* p)
{
    const unsigned char first = static_cast<unsigned char>(p[0]);
    if (first == 0)
        return 0;
    if (!Utf8OpensSequence(first))
        return 1;
    const uint32_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    // The second byte's range is narrower after these leads: it rules out
    // the overlong forms, the surrogates and what lies past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first == 0xE0)
        low = 0xA0;
    else if (first == 0xED)
        high = 0x9F;
    else if (first == 0xF0)
        low = 0x90;
    else if (first == 0xF4)
        high = 0x8F;
    for (uint32_t i = 1; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        const bool fits = i == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF;
        // The terminator is not a continuation byte, so nothing reads past it.
        if (!fits)
            return 1;
    }
    return length;
}
