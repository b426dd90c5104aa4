#include "output/destination_guard.h"

#include "pathutil/pathutil.h"
#include "platform/platform.h"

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
    if (HasDrivePrefix(name))
        return !IsSeparatorAt(name + 2);
    if (IsSeparatorAt(name))
        return false;
    int depth = 0;
    const char* p = name;
    while (*p != '\0') {
        const char* start = p;
        p = FindNextSeparator(p);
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

bool IsNetworkOrDeviceName(const char* name)
{
    return IsSeparatorAt(name) && IsSeparatorAt(name + 1);
}

namespace {

// One path taken apart: its root and its components after "." and ".."
// are resolved. A component of dots and spaces other than "." and ".."
// makes the path "odd": how the system trims it is not guessed at.
struct Components {
    enum { kMost = kPathSize / 2 + 1 };
    int rootSeparators = 0; // 0 relative, 1 the drive's root, 2 network or device
    char drive = 0;         // the drive letter, upper case, or 0
    const char* start[kMost];
    int length[kMost];
    int count = 0;
    int climbs = 0; // ".." above the start of a relative path, kept to compare
    bool odd = false;
};

bool TakeApart(const char* path, Components& parts)
{
    const char* p = path;
    if (HasDrivePrefix(p)) {
        char letter = p[0];
        parts.drive =
            letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
        p += 2;
    }
    while (parts.rootSeparators < 2 && IsSeparatorAt(p)) {
        ++parts.rootSeparators;
        ++p;
    }
    while (*p != '\0') {
        const char* begin = p;
        p = FindNextSeparator(p);
        int length = static_cast<int>(p - begin);
        if (*p != '\0')
            ++p;
        if (length == 0 || (length == 1 && begin[0] == '.'))
            continue;
        if (length == 2 && begin[0] == '.' && begin[1] == '.') {
            if (parts.count > 0)
                --parts.count;
            else if (parts.rootSeparators == 0 && parts.drive == 0)
                ++parts.climbs;
            // Above a root ".." stays at the root, as the system reads it.
            continue;
        }
        if (ComponentStep(begin, begin + length) != StepDown)
            parts.odd = true;
        if (parts.count == Components::kMost)
            return false;
        parts.start[parts.count] = begin;
        parts.length[parts.count] = length;
        ++parts.count;
    }
    return true;
}

unsigned char Folded(unsigned char c, bool ignoreCase)
{
    return ignoreCase && c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Character by character, so that only single-byte letters are folded and
// a trail byte is compared as it is.
bool SameComponent(const char* a, int aLength, const char* b, int bLength, bool ignoreCase)
{
    if (aLength != bLength)
        return false;
    const char* end = a + aLength;
    while (a < end) {
        const char* next = PlatformCharNext(a);
        long size = next - a;
        if (size == 1) {
            if (Folded(static_cast<unsigned char>(*a), ignoreCase) !=
                Folded(static_cast<unsigned char>(*b), ignoreCase))
                return false;
        } else {
            for (long i = 0; i < size; ++i) {
                if (a[i] != b[i])
                    return false;
            }
        }
        a = next;
        b += size;
    }
    return true;
}

} // namespace

PathPlace PlaceOfPath(const char* path, const char* folder)
{
    Components inPath;
    Components inFolder;
    if (!TakeApart(path, inPath) || !TakeApart(folder, inFolder))
        return PathPlace::Outside;
    if (inPath.odd || inFolder.odd || inPath.climbs != inFolder.climbs ||
        inPath.rootSeparators != inFolder.rootSeparators || inPath.drive != inFolder.drive ||
        inPath.count < inFolder.count)
        return PathPlace::Outside;
    const bool ignoreCase = PlatformNamesIgnoreCase();
    for (int i = 0; i < inFolder.count; ++i) {
        if (!SameComponent(inPath.start[i], inPath.length[i], inFolder.start[i], inFolder.length[i],
                           ignoreCase))
            return PathPlace::Outside;
    }
    return inPath.count == inFolder.count ? PathPlace::Same : PathPlace::Inside;
}
