/*
 * Answers string loads by a linear search for the first matching id in a table of id and text
 * pairs, built from the shared string list's french column.
 */
#include <string.h>

#include "platform/platform.h"
#include "resources/strings.h"

struct StringEntry {
    int id;
    const char* text;
};

#define MRV_POSIX_STRING(symbol, id, where, french, english) {id, french},
static const StringEntry stringTable[] = {MRV_STRING_TABLE(MRV_POSIX_STRING)};
#undef MRV_POSIX_STRING

int PlatformLoadString(int id, char* buffer, int size)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    for (const StringEntry& entry : stringTable) {
        if (entry.id != id)
            continue;
        size_t length = strlen(entry.text);
        // Cuts the text to size - 1 bytes: size 4 and text "hello" give "hel" and return 3.
        if (length > static_cast<size_t>(size - 1))
            length = static_cast<size_t>(size - 1);
        memcpy(buffer, entry.text, length);
        buffer[length] = '\0';
        return static_cast<int>(length);
    }
    return 0;
}
