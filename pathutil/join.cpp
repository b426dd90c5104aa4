#include <cstring>

#include "pathutil/pathutil.h"

// Appends source when the whole stays within `limit` characters. A joined
// path that does not fit is refused rather than cut: a cut path names some
// other file than the one asked for.
static bool AppendIfFits(char* destination, const char* source, size_t limit)
{
    size_t used = strlen(destination);
    size_t length = strlen(source);
    if (used + length > limit)
        return false;
    memcpy(destination + used, source, length + 1);
    return true;
}

char* JoinPaths(char* output, const char* folder, const char* name)
{
    const size_t longestPath = kPathSize - 1;
    // A name under the root gets two characters less: the limit the root
    // join has always had.
    const size_t longestUnderRoot = kPathSize - 2;
    char joined[kPathSize];
    joined[0] = '\0';
    // The output stays empty on failure, so no stale path is left to use.
    output[0] = '\0';
    if (name[0] == '\0') {
        if (!AppendIfFits(joined, folder, longestPath))
            return nullptr;
    } else if (folder[0] == '\0') {
        if (!AppendIfFits(joined, name, longestPath))
            return nullptr;
    } else if (IsRelativePath(name)) {
        if (!AppendIfFits(joined, folder, longestPath))
            return nullptr;
        if (AppendBackslash(joined) == nullptr || !AppendIfFits(joined, name, longestPath))
            return nullptr;
    } else if (IsSeparatorAt(name) && !IsSeparatorAt(name + 1)) {
        // Only the folder's root is kept, so a long folder is cut before it
        // is reduced; a root that reaches the cut was itself cut, and is refused.
        CopyText(joined, folder, kPathSize);
        bool folderCut = strlen(folder) > longestPath;
        ReduceToRoot(joined);
        if (folderCut && strlen(joined) >= longestPath)
            return nullptr;
        if (AppendBackslash(joined) == nullptr || !AppendIfFits(joined, name + 1, longestUnderRoot))
            return nullptr;
    } else {
        if (!AppendIfFits(joined, name, longestPath))
            return nullptr;
    }
    NormalizePath(output, joined);
    return output;
}
