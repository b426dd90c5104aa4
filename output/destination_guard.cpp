#include "output/destination_guard.h"

#include "platform/platform.h"

static bool IsSeparator(const char* p)
{
    return *p == '\\' || *p == '/';
}

// Windows trims trailing dots and spaces from a component, so one made only
// of dots and spaces may end up as "..", "." or nothing at all. Two dots or
// more are taken as a step up, fewer as no step: refusing an odd name is
// cheaper than guessing how a file system reads it.
enum Step { StepDown, StepNone, StepUp };

static Step ComponentStep(const char* start, const char* end)
{
    if (start == end)
        return StepNone;
    int dots = 0;
    for (const char* p = start; p < end; ++p) {
        if (*p == '.')
            ++dots;
        else if (*p != ' ')
            return StepDown;
    }
    return dots >= 2 ? StepUp : StepNone;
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
        Step step = ComponentStep(start, p);
        if (step == StepUp) {
            if (--depth < 0)
                return true;
        } else if (step == StepDown) {
            ++depth;
        }
        if (*p != '\0')
            ++p;
    }
    return false;
}
