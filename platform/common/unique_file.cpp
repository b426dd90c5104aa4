#include "platform/common/unique_file.h"

// Enough to step past leftovers of runs that were killed; a folder that
// holds more of them than this is a folder something is wrong with.
enum { kAttempts = 64 };

static bool FormatName(char* path, size_t size, const char* prefix, uint32_t number)
{
    static const char kHex[] = "0123456789ABCDEF";
    static const char kStart[] = "~mrv";
    static const char kEnd[] = ".tmp";
    char name[sizeof kStart - 1 + 8 + sizeof kEnd];
    size_t used = 0;
    for (const char* s = kStart; *s != '\0'; ++s)
        name[used++] = *s;
    for (int shift = 28; shift >= 0; shift -= 4)
        name[used++] = kHex[(number >> shift) & 15];
    for (const char* s = kEnd; *s != '\0'; ++s)
        name[used++] = *s;
    name[used] = '\0';

    size_t length = 0;
    while (prefix[length] != '\0')
        ++length;
    if (length + used >= size)
        return false;
    for (size_t i = 0; i < length; ++i)
        path[i] = prefix[i];
    for (size_t i = 0; i <= used; ++i)
        path[length + i] = name[i];
    return true;
}

FILE* CreateUnderUniqueName(const char* prefix, char* path, size_t size, uint32_t seed,
                            CreateNewFileCall createNew)
{
    for (uint32_t attempt = 0; attempt < kAttempts; ++attempt) {
        // Odd steps of a large constant: the names tried spread over the
        // whole range instead of running into a block of taken ones.
        if (!FormatName(path, size, prefix, seed + attempt * 0x9E3779B9u))
            break;
        bool taken = false;
        FILE* file = createNew(path, &taken);
        if (file != nullptr)
            return file;
        if (!taken)
            break;
    }
    if (size > 0)
        path[0] = '\0';
    return nullptr;
}
