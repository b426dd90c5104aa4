#include <windows.h>

#include <cstdlib>

#include "tools/codepage/code_page.h"

// The local encoding is the ANSI code page: a name goes through UTF-16, and a
// character the other side has no form for is never replaced by a guess (no
// best fit, no default character).

unsigned LegacyCodePage()
{
    // GetACP() answers 65001 in a program whose manifest asks for UTF-8;
    // the system's own setting is what archives without a record were made
    // under.
    char number[8] = {};
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, number, sizeof number) ==
        0)
        return GetACP();
    unsigned codePage = static_cast<unsigned>(strtoul(number, nullptr, 10));
    return codePage != 0 ? codePage : GetACP();
}

bool CodePageAvailable(unsigned codePage)
{
    return IsValidCodePage(codePage) != 0;
}

bool CodePageLeadByte(unsigned codePage, unsigned char byte)
{
    return IsDBCSLeadByteEx(codePage, byte) != 0;
}

static bool WideTo(unsigned codePage, const wchar_t* wide, int count, std::string& out)
{
    BOOL defaulted = FALSE;
    int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, count, nullptr, 0,
                                     nullptr, &defaulted);
    if (length <= 0 || defaulted)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide, count, &bytes[0], length, nullptr,
                        &defaulted);
    if (defaulted)
        return false;
    out += bytes;
    return true;
}

static bool Recode(unsigned from, unsigned to, const char* bytes, size_t length, std::string& out)
{
    if (length == 0)
        return true;
    // Between the same code page the bytes stay, except in UTF-8, where they
    // are checked on the way through.
    if (from == to && from != CP_UTF8) {
        out.append(bytes, length);
        return true;
    }
    int count = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length),
                                    nullptr, 0);
    if (count <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), &wide[0],
                        count);
    return WideTo(to, wide.data(), count, out);
}

bool StoredCharacterToLocal(unsigned codePage, const char* bytes, size_t length, std::string& local)
{
    // A lead byte cut off by the name's end is not a character of either side.
    if (length == 1 && IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(*bytes)))
        return false;
    std::string result;
    if (!Recode(codePage, GetACP(), bytes, length, result))
        return false;
    local += result;
    return true;
}

bool LocalToStored(unsigned codePage, const std::string& local, std::string& stored)
{
    stored.clear();
    return Recode(GetACP(), codePage, local.data(), local.size(), stored);
}

size_t LocalCharacterLength(const char* text)
{
    if (*text == '\0')
        return 1;
    // The continuation bytes are checked one by one: the terminator ends
    // the check before anything past it is read.
    if (GetACP() == CP_UTF8)
        return Utf8SequenceLength(text, 4);
    return IsDBCSLeadByte(static_cast<unsigned char>(*text)) && text[1] != '\0' ? 2 : 1;
}
