#include "tools/mrvx/english_messages.h"

#include <string>
#include <vector>

#include "report/message_text.h"
#include "resources/strings.h"

namespace {

struct Wording {
    int id;
    const char* format;
};

// Every message of the table; a console has no buttons, but the table stays
// whole so that any id the core reports finds its words here.
#define MRV_ENGLISH(symbol, id, where, french, english) {id, english},
const Wording kWordings[] = {MRV_STRING_TABLE(MRV_ENGLISH)};
#undef MRV_ENGLISH

} // namespace

const char* EnglishFormat(int id)
{
    for (const Wording& wording : kWordings) {
        if (wording.id == id)
            return wording.format;
    }
    return nullptr;
}

std::string EnglishMessage(int id, const std::string& shownArgument, int number,
                           const char* lineBreak)
{
    const char* format = EnglishFormat(id);
    if (format == nullptr)
        return std::string();
    // The format's own line breaks, not the argument's, become `lineBreak`.
    std::string lines;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p == '\n')
            lines += lineBreak;
        else
            lines += *p;
    }
    // The program's one formatter, with room for the whole argument.
    std::vector<char> out(lines.size() + 2 * shownArgument.size() + 32);
    FormatMessageText(out.data(), static_cast<uint32_t>(out.size()), lines.c_str(),
                      shownArgument.c_str(), number);
    return std::string(out.data());
}
