// The self-extractor's switches, for scripts that install without a user:
//   /S        no dialog and no question; an existing file is kept unless /Y
//   /D=PATH   the destination folder, over the configuration string's; it
//             takes the rest of the line, blanks included
//   /Y        existing files are replaced without a question
//   /N        extraction only: the configured program is never started
//   /?        a box that lists the switches
//   --        the rest of the line goes, as it stands, to the program that
//             the configuration starts (after the command's own arguments);
//             it also ends a /D= path
// A switch begins with "/" or "-", its letter in either case; a word may be
// quoted. Given twice, a switch means what it means once.
#pragma once

#include "pathutil/pathutil.h"
#include "report/message_reporter.h"

struct CommandLineSwitches {
    // At least one switch (or something that is not one) was given: the
    // program then ends with an exit code a script can test.
    bool present = false;
    bool silent = false;
    bool replaceExisting = false;
    bool extractOnly = false;
    bool help = false;
    // An unknown switch, a word that is not a switch, or a /D= without a
    // path or with one too long for a path buffer.
    bool invalid = false;
    // Empty unless /D= gave a path; without the quotes around it.
    char destination[kPathSize] = {};
    // What follows "--" (its first blanks skipped), within the line given to
    // ParseCommandLine; null without "--".
    const char* programArguments = nullptr;
};

// Reads the arguments after the program's name. Returns false when the line
// is invalid; `switches` then still holds what was understood.
bool ParseCommandLine(const char* arguments, CommandLineSwitches& switches);

// Whether the program the configuration names may start after a successful
// extraction: never under /N; under /S only when the configuration starts it
// without a question (automatic mode), since nobody is there to answer.
bool MayStartProgram(const CommandLineSwitches& switches, bool automatic);

// What a run of the program came to, for its exit code.
struct RunOutcome {
    bool extracted = false;     // the extraction ran to its end and said so
    bool walkEnded = false;     // it went past the archive's last entry
    bool crcFailed = false;     // it stopped at an entry whose CRC did not match
    ReportCounts reported;      // what the run's reporter counted
    unsigned keptFiles = 0;     // existing files left in place
    bool programFailed = false; // the configured program could not be started
    // Installer mode: the program was started and waited for.
    bool programWaited = false;
    uint32_t programExitCode = 0;
    bool folderLeft = false; // the run's private folder could not be removed
};

enum ExitCode {
    kExitSuccess = 0,
    kExitWarning = 1, // everything that could be extracted was, but not everything
    kExitFatal = 2,   // the archive or the destination failed, or nothing ran
};

// The codes of docs/stub.md: 2 on any error or fatal error, or when the run
// stopped before the archive's end for any reason but a CRC mismatch (no
// archive, a damaged or truncated one, a newer format, a volume not given, a
// cancel, a stop, the window closed without extracting); 1 on a warning (a
// CRC mismatch, a name too long...), a refused name, a kept file or a
// program that was not started; 0 otherwise. Notices alone decide nothing.
ExitCode ExitCodeFor(const RunOutcome& outcome);

// The program's exit code, with or without switches. A program that was
// waited for gives its own (the stub's 1 and 2 are for runs that never
// started it), except that a 0 becomes 1 when the private folder was left
// behind; otherwise ExitCodeFor with switches, 0 without.
uint32_t ProcessExitCode(const RunOutcome& outcome, bool switchesPresent);
