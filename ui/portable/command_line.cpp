#include "ui/portable/command_line.h"

#include <cstring>

// Blanks, quotes, "/", "-", "=" and "?" are all below 0x40, where no
// double-byte code page puts a trail byte: the line is read byte by byte.
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsSwitchMark(char c)
{
    return c == '/' || c == '-';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// /D= takes everything after it, as the common installers do, so that a path
// with blanks needs no quotes; quotes around the path are taken off all the
// same, and so is the closing quote of a switch quoted as a whole.
bool ReadDestination(const char* value, size_t length, bool switchQuoted, char* destination)
{
    while (length > 0 && IsBlank(value[length - 1])) {
        --length;
    }
    if (switchQuoted) {
        if (length > 0 && value[length - 1] == '"') {
            --length;
        }
    } else if (length >= 2 && value[0] == '"' && value[length - 1] == '"') {
        ++value;
        length -= 2;
    }
    // A path cut to fit would name another folder.
    if (length == 0 || length >= kPathSize) {
        return false;
    }
    memcpy(destination, value, length);
    destination[length] = 0;
    return true;
}

// Whether a word "--" starts at `p`.
bool IsArgumentsMark(const char* p)
{
    return p[0] == '-' && p[1] == '-' && (p[2] == 0 || IsBlank(p[2]));
}

// Takes the rest of the line after the "--" at `mark` for the program.
void TakeProgramArguments(const char* mark, CommandLineSwitches& switches)
{
    mark += 2;
    while (IsBlank(*mark)) {
        ++mark;
    }
    switches.programArguments = mark;
}

bool SetSwitch(char letter, CommandLineSwitches& switches)
{
    switch (Lower(letter)) {
    case 's':
        switches.silent = true;
        return true;
    case 'y':
        switches.replaceExisting = true;
        return true;
    case 'n':
        switches.extractOnly = true;
        return true;
    case '?':
        switches.help = true;
        return true;
    default:
        return false;
    }
}

} // namespace

bool ParseCommandLine(const char* arguments, CommandLineSwitches& switches)
{
    const char* p = arguments != nullptr ? arguments : "";
    for (;;) {
        while (IsBlank(*p)) {
            ++p;
        }
        if (*p == 0) {
            break;
        }
        switches.present = true;
        if (IsArgumentsMark(p)) {
            TakeProgramArguments(p, switches);
            break;
        }
        const bool quoted = *p == '"';
        if (quoted) {
            ++p;
        }
        if (IsSwitchMark(p[0]) && Lower(p[1]) == 'd' && p[2] == '=') {
            // The path ends at a blank followed by the word "--".
            const char* value = p + 3;
            const char* end = value;
            while (*end != 0 && !(IsBlank(*end) && IsArgumentsMark(end + 1))) {
                ++end;
            }
            if (*end != 0) {
                TakeProgramArguments(end + 1, switches);
            }
            if (!ReadDestination(value, static_cast<size_t>(end - value), quoted,
                                 switches.destination)) {
                switches.destination[0] = 0;
                switches.invalid = true;
            }
            break;
        }
        const char* start = p;
        while (*p != 0 && (quoted ? *p != '"' : !IsBlank(*p))) {
            ++p;
        }
        const size_t length = static_cast<size_t>(p - start);
        if (quoted && *p == '"') {
            ++p;
        }
        if (length != 2 || !IsSwitchMark(start[0]) || !SetSwitch(start[1], switches)) {
            switches.invalid = true;
        }
    }
    return !switches.invalid;
}

bool MayStartProgram(const CommandLineSwitches& switches, bool automatic)
{
    return !switches.extractOnly && (automatic || !switches.silent);
}

ExitCode ExitCodeFor(const RunOutcome& outcome)
{
    const ReportCounts& reported = outcome.reported;
    if (reported.errors != 0 || reported.fatalErrors != 0) {
        return kExitFatal;
    }
    if (!outcome.extracted && !outcome.walkEnded && !outcome.crcFailed) {
        return kExitFatal;
    }
    const bool warned =
        reported.warnings != 0 || reported.refusedNames != 0 || outcome.keptFiles != 0;
    if (warned || outcome.programFailed || outcome.folderLeft) {
        return kExitWarning;
    }
    // Failed with nothing but a notice to say why.
    return outcome.extracted ? kExitSuccess : kExitFatal;
}

uint32_t ProcessExitCode(const RunOutcome& outcome, bool switchesPresent)
{
    if (outcome.programWaited) {
        return outcome.programExitCode == 0 && outcome.folderLeft ? uint32_t{kExitWarning}
                                                                  : outcome.programExitCode;
    }
    return switchesPresent ? ExitCodeFor(outcome) : kExitSuccess;
}
