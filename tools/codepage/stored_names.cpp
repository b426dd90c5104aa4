#include <cstdio>

#include "tools/codepage/code_page.h"

std::string StoredToLocal(unsigned codePage, const std::string& stored)
{
    std::string local;
    for (size_t i = 0; i < stored.size();) {
        // A lead byte cut off by the end of the name is a character alone.
        size_t length = CodePageLeadByte(codePage, static_cast<unsigned char>(stored[i])) &&
                                i + 1 < stored.size()
                            ? 2
                            : 1;
        if (!StoredCharacterToLocal(codePage, stored.data() + i, length, local)) {
            for (size_t k = 0; k < length; ++k) {
                char escape[4];
                snprintf(escape, sizeof escape, "%%%02X",
                         static_cast<unsigned char>(stored[i + k]));
                local += escape;
            }
        }
        i += length;
    }
    return local;
}
