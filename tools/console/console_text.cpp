#include "tools/console/console_text.h"

#include <cstdio>

static bool IsValidUtf8(const unsigned char* p)
{
    while (*p != 0) {
        int follow = *p < 0x80 ? 0 : (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2
                                   : (*p & 0xF8) == 0xF0 ? 3 : -1;
        if (follow < 0)
            return false;
        ++p;
        for (int i = 0; i < follow; ++i, ++p) {
            if ((*p & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

std::string ConsoleText(const char* text)
{
#ifdef _WIN32
    // The Windows console shows the ANSI code page's bytes itself.
    return text;
#else
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    if (IsValidUtf8(p))
        return text;
    std::string out;
    for (; *p != 0; ++p) {
        if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else if (*p < 0xA0) {
            out += '?'; // the CP1252 extras; the string table uses none
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return out;
#endif
}

std::string HumanSize(unsigned long long bytes)
{
    char text[32];
    if (bytes < 1024) {
        snprintf(text, sizeof text, "%llu B", bytes);
        return text;
    }
    static const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes) / 1024.0;
    int unit = 0;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    snprintf(text, sizeof text, "%.1f %s", value, units[unit]);
    return text;
}
