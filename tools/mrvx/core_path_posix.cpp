#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include "pathutil/pathutil.h"
#include "tools/mrvx/core_path.h"

static bool MakeAbsolute(std::string& path)
{
    if (path.empty() || path[0] != '/') {
        char folder[PATH_MAX];
        if (getcwd(folder, sizeof folder) == nullptr)
            return false;
        path = std::string(folder) + "/" + path;
    }
    return true;
}

bool ToCoreAbsolutePath(const std::string& nativePath, std::string& corePath)
{
    std::string path = nativePath;
    if (!MakeAbsolute(path))
        return false;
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

bool ToCoreDestinationPath(const std::string& nativePath, std::string& corePath)
{
    std::string head = nativePath;
    if (!MakeAbsolute(head))
        return false;
    // The folders that do not exist yet are made by the core, under the
    // longest part that does.
    std::string tail;
    for (;;) {
        char* real = realpath(head.c_str(), nullptr);
        if (real != nullptr) {
            head = real;
            free(real);
            break;
        }
        size_t slash = head.find_last_of('/');
        if (slash == std::string::npos || head == "/")
            break;
        tail = head.substr(slash) + tail;
        head.erase(slash == 0 ? 1 : slash);
    }
    if (!head.empty() && head.back() == '/' && !tail.empty() && tail[0] == '/')
        tail.erase(0, 1);
    return ToCoreAbsolutePath(head + tail, corePath);
}

std::string LocalPathText(const std::string& corePath)
{
    if (corePath.empty() || corePath[0] != '\\')
        return corePath;
    // A core path on POSIX holds local names (UTF-8 or the user's own
    // bytes), in which no trail byte is ever 0x5C.
    std::string path = corePath;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    const char* home = getenv("HOME");
    std::string prefix = home != nullptr ? home : "";
    while (prefix.size() > 1 && prefix.back() == '/')
        prefix.pop_back();
    if (prefix.size() > 1 && path.compare(0, prefix.size(), prefix) == 0 &&
        (path.size() == prefix.size() || path[prefix.size()] == '/'))
        path = "~" + path.substr(prefix.size());
    return path;
}
