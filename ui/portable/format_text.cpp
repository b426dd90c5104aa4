/*
 * Builds a message in a bounded buffer; bytes that would pass size - 1 are dropped, keeping room
 * for the zero.
 */
#include "ui/portable/format_text.h"

uint32_t FormatWithText(char* result, uint32_t size, const char* format, const char* text)
{
    uint32_t used = 0;
    bool textUsed = false;
    auto put = [&](char c) {
        if (used + 1 < size) {
            result[used++] = c;
        }
    };
    for (const char* p = format; *p != 0; ++p) {
        // Only the first "%s" takes the text: "%s-%s" with "a" gives "a-%s".
        if (p[0] == '%' && p[1] == 's' && !textUsed) {
            for (const char* t = text; *t != 0; ++t) {
                put(*t);
            }
            textUsed = true;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else {
            put(*p);
        }
    }
    result[used] = 0;
    return used;
}
