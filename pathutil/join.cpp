#include <cstring>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

// Copies at most `room` bytes of source after the end of destination, ending
// on a whole character so no lead byte is left without its trail byte.
static void AppendCut(char* destination, const char* source, size_t room)
{
    char* out = destination + strlen(destination);
    const char* p = source;
    while (*p != '\0') {
        const char* next = PlatformCharNext(p);
        if (static_cast<size_t>(next - source) > room)
            break;
        p = next;
    }
    size_t length = static_cast<size_t>(p - source);
    memcpy(out, source, length);
    out[length] = '\0';
}

char* JoinPaths(char* output, const char* folder, const char* name)
{
    char joined[kPathSize];
    joined[0] = '\0';
    // A failed join leaves the output empty: no stale path is left for a
    // caller that goes on without looking at the result.
    output[0] = '\0';
    if (name[0] == '\0') {
        AppendCut(joined, folder, kPathSize - 1);
    } else if (folder[0] == '\0') {
        AppendCut(joined, name, kPathSize - 1);
    } else if (IsRelativePath(name)) {
        // A folder of 259 bytes or more leaves no room for the backslash.
        if (strlen(folder) >= kPathSize - 1)
            return nullptr;
        strcpy(joined, folder);
        char* end = AppendBackslash(joined);
        if (end == nullptr || static_cast<size_t>(end - joined) + strlen(name) >= kPathSize)
            return nullptr;
        strcpy(end, name);
    } else if (name[0] == '\\' && name[1] != '\\') {
        AppendCut(joined, folder, kPathSize - 1);
        ReduceToRoot(joined);
        char* end = AppendBackslash(joined);
        if (end == nullptr)
            return nullptr;
        size_t used = static_cast<size_t>(end - joined);
        AppendCut(joined, name + 1, used < kPathSize - 2 ? kPathSize - 2 - used : 0);
    } else {
        AppendCut(joined, name, kPathSize - 1);
    }
    NormalizePath(output, joined);
    return output;
}
