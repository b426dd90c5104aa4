// The program a self-extractor's configuration starts after the run: its
// name, relative to the destination folder, is placed by the very rules and
// functions that place an entry's name (PlaceEntry), so that ".." and both
// slashes are resolved one way for both, and it is started only when it lies
// inside the destination. mrvpack refuses a command that could name one
// outside, the stub starts none.
#pragma once

#include <cstddef>

#include "output/entry_placement.h"

// Fills `path` (kPathSize bytes) with where the program named `name` lies
// and returns Placement::Write when that is inside `destination`: a relative
// name that does not climb out, is no device, stream or name Windows would
// trim, and whose path fits. Otherwise `path` is left empty and the reason
// returned: LeavesDestination also for a rooted name, a name on a drive, an
// empty name or one that names the destination itself; TooLong for a path
// that does not fit; UnsafeName.
Placement PlaceProgram(const char* destination, const char* name, char* path);

// Where the program part of a command begins: after its opening quote when
// it has one, else at its first character.
const char* ProgramPartStart(const char* command);

// The runs of a command's words that may name its program, as Windows reads
// a command line: the part inside the quotes when the command begins with
// one; otherwise its first word, its first two words, ..., up to the whole
// command (words end at spaces and tabs). Each call gives the length, from
// ProgramPartStart, of the next run after the one `previous` bytes long
// (0: the first), or 0 when there is none.
size_t NextProgramRun(const char* command, size_t previous);

// True when some run of the command's words (NextProgramRun), as typed or
// with ".exe" added, names a program outside any destination: a name that
// climbs above it, is rooted or has a drive, or names a network or device
// path. A name that is merely odd (a trailing dot, say) is left to the
// self-extractor, which starts nothing of the kind.
bool CommandLeavesDestination(const char* command);
