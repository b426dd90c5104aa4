/*
 * Turns the bytes of a stored name into local text and reads code page names from the command
 * line. StoredToLocal splits the name into characters with StoredCharacterLength, by UTF-8
 * sequence or by the code page's lead bytes, and passes each one to the system's
 * StoredCharacterToLocal; a character that will not convert is escaped byte by byte.
 */
#include <cstdio>
#include <cstdlib>

#include "tools/codepage/code_page.h"

bool ParseCodePageName(const std::string& text, unsigned& codePage)
{
    std::string lower;
    for (char c : text)
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "utf-8" || lower == "utf8") {
        codePage = kUtf8CodePage;
        return true;
    }
    // The first byte must be a digit, so text that strtoul would still read, such as "-1" or "
    // 1252", is refused.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    unsigned long number = strtoul(text.c_str(), &end, 10);
    // Trailing text, as in "1252x", leaves end on the 'x' and is refused.
    if (*end != '\0' || number == 0 || number > 65535)
        return false;
    codePage = static_cast<unsigned>(number);
    return true;
}

size_t Utf8SequenceLength(const char* bytes, size_t left)
{
    unsigned char first = static_cast<unsigned char>(bytes[0]);
    // 0xC0, 0xC1, bytes above 0xF4 and stray continuation bytes count as 1; 0xC3 0xA9 gives 2.
    size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                    : first >= 0xE0 && first <= 0xEF ? 3
                    : first >= 0xF0 && first <= 0xF4 ? 4
                                                     : 1;
    if (length > left)
        return 1;
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

size_t StoredCharacterLength(unsigned codePage, const char* bytes, size_t left)
{
    if (codePage == kUtf8CodePage)
        return Utf8SequenceLength(bytes, left);
    // A lead byte cut off by the end of the name is a character alone.
    return CodePageLeadByte(codePage, static_cast<unsigned char>(bytes[0])) && left > 1 ? 2 : 1;
}

std::string StoredToLocal(unsigned codePage, const std::string& stored)
{
    std::string local;
    for (size_t i = 0; i < stored.size();) {
        size_t length = StoredCharacterLength(codePage, stored.data() + i, stored.size() - i);
        if (!StoredCharacterToLocal(codePage, stored.data() + i, length, local)) {
            for (size_t k = 0; k < length; ++k) {
                char escape[4];
                // Byte 0xE9 becomes "%E9": three characters and the terminator fill escape
                // exactly.
                snprintf(escape, sizeof escape, "%%%02X",
                         static_cast<unsigned char>(stored[i + k]));
                local += escape;
            }
        }
        // Each length is at least 1, so the loop always advances.
        i += length;
    }
    return local;
}
