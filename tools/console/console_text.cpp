#include "tools/console/console_text.h"

#include <cstdio>

#include "tools/console/terminal.h"

#ifndef _WIN32
static bool IsValidUtf8(const unsigned char* p)
{
    while (*p != 0) {
        int follow = *p < 0x80             ? 0
                     : (*p & 0xE0) == 0xC0 ? 1
                     : (*p & 0xF0) == 0xE0 ? 2
                     : (*p & 0xF8) == 0xF0 ? 3
                                           : -1;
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
#endif

// A byte that a terminal would obey rather than show (C0 controls and DEL:
// an escape sequence can retitle the window or wipe a line and so hide a
// name) is shown as an escape instead, like the three common ones in C.
static void AppendEscaped(std::string& out, unsigned char c)
{
    switch (c) {
    case '\t':
        out += "\\t";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    default: {
        char escape[8];
        snprintf(escape, sizeof escape, "\\x%02x", c);
        out += escape;
        break;
    }
    }
}

static bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

std::string ConsoleText(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::string out;
#ifdef _WIN32
    // The Windows console shows the ANSI code page's bytes itself; no trail
    // byte of a double-byte character is a control. In UTF-8 the C1
    // controls are two bytes, which some terminals obey too.
    const bool utf8 = ConsoleTakesUtf8();
    for (; *p != 0; ++p) {
        if (IsControl(*p)) {
            AppendEscaped(out, *p);
        } else if (utf8 && *p == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F) {
            AppendEscaped(out, *p);
            AppendEscaped(out, *++p);
        } else {
            out += static_cast<char>(*p);
        }
    }
#else
    bool utf8 = IsValidUtf8(p);
    for (; *p != 0; ++p) {
        if (IsControl(*p)) {
            AppendEscaped(out, *p);
        } else if (*p < 0x80) {
            out += static_cast<char>(*p);
        } else if (utf8) {
            // U+0080..U+009F are the C1 controls, which some terminals obey too.
            if (*p == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F) {
                AppendEscaped(out, *p);
                AppendEscaped(out, *++p);
            } else {
                out += static_cast<char>(*p);
            }
        } else if (*p < 0xA0) {
            // The CP1252 extras; shown as bytes rather than guessed at.
            AppendEscaped(out, *p);
        } else {
            out += static_cast<char>(0xC0 | (*p >> 6));
            out += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
#endif
    return out;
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
