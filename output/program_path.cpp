#include "output/program_path.h"

#include <cstring>

#include "output/destination_guard.h"
#include "output/entry_placement.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"

Placement PlaceProgram(const char* destination, const char* name, char* path)
{
    path[0] = '\0';
    // Rooted or on a drive: relative to no destination, whatever the
    // stored-path answer was.
    if (name[0] == '\0' || !IsRelativePath(name))
        return Placement::LeavesDestination;
    Placement placement = PlaceEntry(destination, name, false, path);
    if (placement != Placement::Write) {
        path[0] = '\0';
        // A file named as the destination itself is no program in it.
        if (placement == Placement::DestinationItself)
            placement = Placement::LeavesDestination;
    }
    return placement;
}

const char* ProgramPartStart(const char* command)
{
    return command[0] == '"' ? command + 1 : command;
}

// Windows ends the words of an unquoted command line at spaces and tabs.
static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

size_t NextProgramRun(const char* command, size_t previous)
{
    const char* start = ProgramPartStart(command);
    if (start != command) {
        if (previous != 0)
            return 0;
        const char* close = strchr(start, '"');
        return close != nullptr ? static_cast<size_t>(close - start) : strlen(start);
    }
    // The end of the next word after `previous` bytes: past the blanks that
    // follow the last run, then past the word's characters.
    const char* p = start + previous;
    while (IsBlank(*p))
        ++p;
    if (*p == '\0')
        return 0;
    while (*p != '\0' && !IsBlank(*p))
        p = PlatformCharNext(p);
    return static_cast<size_t>(p - start);
}

// The checks of PlaceProgram that need no destination.
static bool NameLeaves(const char* name)
{
    return !IsRelativePath(name) || IsNetworkOrDeviceName(name) || LeavesDestination(name);
}

bool CommandLeavesDestination(const char* command)
{
    const char* start = ProgramPartStart(command);
    char name[kPathSize];
    for (size_t length = NextProgramRun(command, 0); length != 0;
         length = NextProgramRun(command, length)) {
        // A run too long for a path names no program at all.
        if (length >= sizeof name)
            break;
        memcpy(name, start, length);
        name[length] = '\0';
        // ".exe" only adds a character to the last component: no run climbs
        // out with it that does not without.
        if (NameLeaves(name))
            return true;
    }
    return false;
}
