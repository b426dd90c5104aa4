#include "output/destination_guard.h"

#include "platform/platform.h"

static bool IsSeparator(const char* p)
{
    return *p == '\\' || *p == '/';
}

// "..", and the forms the platform trims to it (more dots, trailing spaces),
// are taken as a step up: refusing an odd name is cheaper than guessing how
// a file system reads it.
static bool ClimbsUp(const char* start, const char* end)
{
    int dots = 0;
    for (const char* p = start; p < end; ++p) {
        if (*p == '.')
            ++dots;
        else if (*p != ' ')
            return false;
    }
    return dots >= 2;
}

bool LeavesDestination(const char* name)
{
    if (name[0] == '\0')
        return false;
    if (!PlatformIsLeadByte(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return name[2] != '\\';
    if (name[0] == '\\')
        return false;
    int depth = 0;
    const char* p = name;
    while (*p != '\0') {
        const char* start = p;
        while (*p != '\0' && !IsSeparator(p))
            p = PlatformCharNext(p);
        if (ClimbsUp(start, p)) {
            if (--depth < 0)
                return true;
        } else if (p != start && !(p - start == 1 && *start == '.')) {
            ++depth;
        }
        if (*p != '\0')
            ++p;
    }
    return false;
}
