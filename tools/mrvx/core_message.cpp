#include "tools/mrvx/core_message.h"

#include <cstdlib>
#include <cstring>

#include "resources/strings.h"
#include "tools/console/console_text.h"
#include "tools/mrvx/core_path.h"
#include "tools/mrvx/english_messages.h"

namespace {

struct Format {
    int id;
    const char* text;
};

#define MRV_FORMAT(id, text) {id, text},
const Format kFormats[] = {MRV_STRING_TABLE(MRV_FORMAT)};
#undef MRV_FORMAT

struct Parts {
    std::string argument;
    int number = 0;
    size_t literals = 0; // the format's own bytes matched: the best match has most
};

// Matches `text` against the rest of a format as the core's formatter fills
// it in: %s takes the argument (any bytes), %i and %d a number, %% a percent
// sign, any other byte itself.
bool Match(const char* format, const char* text, Parts& parts)
{
    while (*format != '\0') {
        if (format[0] == '%' && (format[1] == 'i' || format[1] == 'd')) {
            const char* digits = *text == '-' ? text + 1 : text;
            const char* end = digits;
            while (*end >= '0' && *end <= '9')
                ++end;
            if (end == digits)
                return false;
            parts.number = atoi(std::string(text, end).c_str());
            text = end;
            format += 2;
            continue;
        }
        if (format[0] == '%' && format[1] == 's') {
            // The longest argument first: the format's tail then matches the
            // end of the text even when the name repeats some of it.
            for (const char* end = text + strlen(text);; --end) {
                Parts rest = parts;
                if (Match(format + 2, end, rest)) {
                    parts = rest;
                    parts.argument.assign(text, end);
                    return true;
                }
                if (end == text)
                    return false;
            }
        }
        char wanted = *format;
        format += (format[0] == '%' && format[1] == '%') ? 2 : 1;
        if (*text != wanted)
            return false;
        ++parts.literals;
        ++text;
    }
    return *text == '\0';
}

} // namespace

std::string CoreMessageText(const char* text, const char* lineBreak)
{
    const Format* best = nullptr;
    Parts bestParts;
    for (const Format& format : kFormats) {
        Parts parts;
        if (Match(format.text, text, parts) && (best == nullptr || parts.literals > bestParts.literals)) {
            best = &format;
            bestParts = parts;
        }
    }
    if (best == nullptr)
        return ConsoleText(text);
    std::string shown = ConsoleText(LocalPathText(bestParts.argument).c_str());
    return EnglishMessage(best->id, shown, bestParts.number, lineBreak);
}
