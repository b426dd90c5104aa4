#include "tools/mrvx/core_message.h"

#include <cstring>

#include "resources/strings.h"
#include "tools/console/console_text.h"

namespace {

#define MRV_FORMAT(id, text) text,
const char* const kFormats[] = {MRV_STRING_TABLE(MRV_FORMAT)};
#undef MRV_FORMAT

void AppendFormatText(std::string& out, const std::string& literal, const char* lineBreak)
{
    size_t start = 0;
    for (;;) {
        size_t end = literal.find('\n', start);
        out += ConsoleText(literal.substr(start, end - start).c_str());
        if (end == std::string::npos)
            return;
        out += lineBreak;
        start = end + 1;
    }
}

// Matches `text` against the rest of a format as the core's formatter fills
// it in: %s takes the argument (any bytes), %i and %d a number, %% a percent
// sign, any other byte itself. On a match the shown text is appended to
// `out` and the format's own bytes are counted in `literals`.
bool Match(const char* format, const char* text, const char* lineBreak, std::string& out,
           size_t& literals)
{
    std::string literal;
    while (*format != '\0') {
        if (format[0] == '%' && (format[1] == 'i' || format[1] == 'd')) {
            const char* digits = *text == '-' ? text + 1 : text;
            const char* end = digits;
            while (*end >= '0' && *end <= '9')
                ++end;
            if (end == digits)
                return false;
            literal.append(text, end);
            text = end;
            format += 2;
            continue;
        }
        if (format[0] == '%' && format[1] == 's') {
            AppendFormatText(out, literal, lineBreak);
            // The longest argument first: the format's tail then matches the
            // end of the text even when the name repeats some of it.
            for (const char* end = text + strlen(text);; --end) {
                std::string rest;
                size_t restLiterals = 0;
                if (Match(format + 2, end, lineBreak, rest, restLiterals)) {
                    out += ConsoleText(std::string(text, end).c_str());
                    out += rest;
                    literals += restLiterals;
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
        literal += wanted;
        ++literals;
        ++text;
    }
    if (*text != '\0')
        return false;
    AppendFormatText(out, literal, lineBreak);
    return true;
}

} // namespace

std::string CoreMessageText(const char* text, const char* lineBreak)
{
    std::string best = ConsoleText(text);
    size_t bestLiterals = 0;
    for (const char* format : kFormats) {
        std::string shown;
        size_t literals = 0;
        if (Match(format, text, lineBreak, shown, literals) && literals > bestLiterals) {
            best = shown;
            bestLiterals = literals;
        }
    }
    return best;
}
