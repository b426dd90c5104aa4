#include <errno.h>
#include <iconv.h>

#include "tools/codepage/code_page.h"

namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);

// The conversions of one code page, opened once: a tree of names asks for
// them thousands of times.
struct Conversions {
    unsigned codePage = 0;
    bool opened = false;
    iconv_t toLocal = kNoConversion;
    iconv_t toStored = kNoConversion;
    bool lead[256] = {};

    ~Conversions() { Close(); }
    void Close()
    {
        if (toLocal != kNoConversion)
            iconv_close(toLocal);
        if (toStored != kNoConversion)
            iconv_close(toStored);
        toLocal = toStored = kNoConversion;
    }
};

// Converts `length` bytes from its start state; the result is appended only
// when the whole input converted. `incomplete` tells an input cut inside a
// character from one that is not valid.
bool Convert(iconv_t conversion, const char* bytes, size_t length, std::string& out,
             bool* incomplete = nullptr)
{
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    std::string result;
    char buffer[256];
    while (inLeft != 0) {
        char* next = buffer;
        size_t room = sizeof buffer;
        size_t done = iconv(conversion, &in, &inLeft, &next, &room);
        result.append(buffer, static_cast<size_t>(next - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            if (incomplete != nullptr)
                *incomplete = errno == EINVAL;
            return false;
        }
    }
    // A conversion with a state (none of the Windows code pages has one)
    // would end it here.
    char* next = buffer;
    size_t room = sizeof buffer;
    if (iconv(conversion, nullptr, nullptr, &next, &room) == static_cast<size_t>(-1))
        return false;
    result.append(buffer, static_cast<size_t>(next - buffer));
    out += result;
    return true;
}

Conversions& For(unsigned codePage)
{
    static Conversions conversions;
    if (conversions.opened && conversions.codePage == codePage)
        return conversions;
    conversions.Close();
    conversions.codePage = codePage;
    conversions.opened = true;
    // iconv knows UTF-8 by its own name only; its UTF-8 side refuses what is
    // not UTF-8 (overlong forms and surrogates included), both ways.
    std::string name = codePage == kUtf8CodePage ? "UTF-8" : "CP" + std::to_string(codePage);
    conversions.toLocal = iconv_open("UTF-8", name.c_str());
    conversions.toStored = iconv_open(name.c_str(), "UTF-8");
    // The lead bytes are the single bytes the code page calls incomplete.
    for (unsigned byte = 0; byte < 256; ++byte) {
        conversions.lead[byte] = false;
        if (conversions.toLocal == kNoConversion || byte == 0)
            continue;
        char single = static_cast<char>(byte);
        std::string ignored;
        bool incomplete = false;
        if (!Convert(conversions.toLocal, &single, 1, ignored, &incomplete))
            conversions.lead[byte] = incomplete;
    }
    return conversions;
}

} // namespace

unsigned LegacyCodePage()
{
    return kDefaultCodePage;
}

bool CodePageAvailable(unsigned codePage)
{
    Conversions& conversions = For(codePage);
    return conversions.toLocal != kNoConversion && conversions.toStored != kNoConversion;
}

bool CodePageLeadByte(unsigned codePage, unsigned char byte)
{
    return For(codePage).lead[byte];
}

bool StoredCharacterToLocal(unsigned codePage, const char* bytes, size_t length, std::string& local)
{
    Conversions& conversions = For(codePage);
    return conversions.toLocal != kNoConversion &&
           Convert(conversions.toLocal, bytes, length, local);
}

bool LocalToStored(unsigned codePage, const std::string& local, std::string& stored)
{
    Conversions& conversions = For(codePage);
    stored.clear();
    return conversions.toStored != kNoConversion &&
           Convert(conversions.toStored, local.data(), local.size(), stored);
}

size_t LocalCharacterLength(const char* text)
{
    unsigned char first = static_cast<unsigned char>(*text);
    size_t length = first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    // A name that is not UTF-8 is stepped a byte at a time where it breaks.
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}
