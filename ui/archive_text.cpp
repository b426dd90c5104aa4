#include "ui/archive_text.h"

#include <cstring>
#include <new>

UINT ArchiveTextCodePage(uint32_t recorded)
{
    if (recorded != 0)
        return recorded;
    // As a number: the buffer is one DWORD, counted in characters.
    DWORD codePage = 0;
    if (!GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                        reinterpret_cast<LPSTR>(&codePage), sizeof codePage) ||
        codePage == 0)
        return GetACP();
    return codePage;
}

// Through UTF-16, with both directions refusing what they cannot map: the
// best-fit look-alike ("ł" as "l", "?" for the rest) would name another
// file, or one that does not exist.
static NameConversion Convert(UINT codePage, const char* text, int length, WCHAR* wide,
                              int wideSize, char* out, int size)
{
    if (length == 0) {
        out[0] = '\0';
        return NameConversion::Converted;
    }
    const int wideLength =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text, length, wide, wideSize);
    if (wideLength <= 0)
        return NameConversion::NotConverted;
    const UINT processCodePage = GetACP();
    BOOL usedDefault = FALSE;
    // UTF-8 has a form for every character but lone surrogates, which the
    // first flag refuses; the system refuses the default-character question
    // for it.
    const bool utf8 = processCodePage == CP_UTF8;
    const int written = WideCharToMultiByte(
        processCodePage, utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, wide, wideLength, out,
        size - 1, nullptr, utf8 ? nullptr : &usedDefault);
    if (written <= 0) {
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? NameConversion::TooLong
                                                           : NameConversion::NotConverted;
    }
    if (usedDefault)
        return NameConversion::NotConverted;
    out[written] = '\0';
    return NameConversion::Converted;
}

NameConversion ConvertArchiveText(UINT codePage, const char* text, int length, char* out, int size)
{
    if (size <= 0 || length < 0)
        return NameConversion::TooLong;
    // Each byte makes at most one UTF-16 unit.
    WCHAR* wide = new (std::nothrow) WCHAR[static_cast<size_t>(length) + 1];
    if (wide == nullptr)
        return NameConversion::NotConverted;
    const NameConversion result = Convert(codePage, text, length, wide, length + 1, out, size);
    delete[] wide;
    return result;
}

NameConversion ConvertStoredName(uint32_t namesCodePage, const char* stored, char* name,
                                 uint32_t size)
{
    return ConvertArchiveText(ArchiveTextCodePage(namesCodePage), stored, static_cast<int>(strlen(stored)), name,
                              static_cast<int>(size));
}
