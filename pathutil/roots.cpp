#include "pathutil/pathutil.h"
#include "platform/platform.h"

static bool IsLead(char c)
{
    return PlatformIsLeadByte(static_cast<uint8_t>(c));
}

bool IsUncPath(const char* path)
{
    return IsSeparatorAt(path) && IsSeparatorAt(path + 1);
}

bool HasDrivePrefix(const char* path)
{
    return path[0] != '\0' && !IsLead(path[0]) && path[1] == ':';
}

bool IsRelativePath(const char* path)
{
    return !IsSeparatorAt(path) && !HasDrivePrefix(path);
}

bool IsRootPath(const char* path)
{
    if (path[0] == '\0')
        return false;
    // X:\ for any single-byte X; ":\" has no letters, so case does not matter.
    if (HasDrivePrefix(path) && IsSeparatorAt(path + 2) && path[3] == '\0')
        return true;
    if (!IsSeparatorAt(path))
        return false;
    if (path[1] == '\0')
        return true;
    if (!IsSeparatorAt(path + 1))
        return false;
    // A network root is \\server or \\server\share, with at most the one
    // separator between them; counted by characters, so trail bytes don't count.
    int separators = 0;
    for (const char* p = path + 2; *p != '\0'; p = PlatformCharNext(p)) {
        if (IsSeparatorAt(p))
            ++separators;
    }
    return separators <= 1;
}

bool ReduceToRoot(char* path)
{
    // StripLastComponent shortens the path whenever it succeeds, so this ends.
    while (!IsRootPath(path)) {
        if (!StripLastComponent(path))
            return false;
    }
    return true;
}

void FixRootForm(char* path, bool network)
{
    if (path[0] == '\0') {
        path[0] = '\\';
        path[1] = '\0';
    } else if (HasDrivePrefix(path) && path[2] == '\0') {
        path[2] = '\\';
        path[3] = '\0';
    }
    if (network && IsSeparatorAt(path) && path[1] == '\0') {
        path[1] = '\\';
        path[2] = '\0';
    }
}
