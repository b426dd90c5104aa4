/*
 * On Windows a core path is the system's full path name, trimmed of trailing separators;
 * destinations are made the same way, and core paths are shown unchanged.
 */
#include <windows.h>

#include "pathutil/pathutil.h"
#include "tools/mrvx/core_path.h"

bool ToCoreAbsolutePath(const std::string& nativePath, std::string& corePath)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(nativePath.c_str(), sizeof full, full, nullptr);
    // Zero means failure; a result of MAX_PATH or more is the buffer size the name would have
    // needed, so it did not fit.
    if (length == 0 || length >= sizeof full)
        return false;
    corePath.assign(full, length);
    // A root keeps its separator ("C:\"), a folder loses it.
    while (corePath.size() > 3 && corePath.back() == '\\')
        corePath.pop_back();
    return corePath.size() < static_cast<size_t>(kPathSize);
}

bool ToCoreDestinationPath(const std::string& nativePath, std::string& corePath)
{
    return ToCoreAbsolutePath(nativePath, corePath);
}

std::string LocalPathText(const std::string& corePath)
{
    return corePath;
}
