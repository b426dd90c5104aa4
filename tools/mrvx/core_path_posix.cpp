#include <limits.h>
#include <unistd.h>

#include "pathutil/pathutil.h"
#include "tools/mrvx/core_path.h"

bool ToCoreAbsolutePath(const std::string& nativePath, std::string& corePath)
{
    std::string path = nativePath;
    if (path.empty() || path[0] != '/') {
        char folder[PATH_MAX];
        if (getcwd(folder, sizeof folder) == nullptr)
            return false;
        path = std::string(folder) + "/" + path;
    }
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    // The core drops a trailing separator itself, but not a doubled one.
    while (path.size() > 1 && path.back() == '\\')
        path.pop_back();
    corePath = path;
    return path.size() < static_cast<size_t>(kPathSize);
}
