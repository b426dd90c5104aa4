/*
 * Records, per candidate name of the command, whether extraction wrote a file there, so StateOf
 * can tell a freshly written program from a kept or failed one.
 */
#include "ui/portable/program_watch.h"

#include "output/destination_guard.h"
#include "output/program_path.h"
#include "ui/portable/configuration.h"

int ProgramWatch::CandidateOf(const char* path) const
{
    char candidate[kPathSize];
    int index = 0;
    for (size_t length = NextProgramRun(command, 0); length != 0;
         length = NextProgramRun(command, length)) {
        // Candidates are numbered two per run, as typed then with ".exe": the second run's ".exe"
        // form is index 3.
        for (int addExe = 0; addExe < 2; ++addExe, ++index) {
            if (PlaceProgramRun(destination, command, length, addExe != 0, candidate) ==
                    Placement::Write &&
                PlaceOfPath(path, candidate) == PathPlace::Same) {
                return index < kCandidates ? index : kCandidates;
            }
        }
    }
    return -1;
}

void ProgramWatch::FileDone(const char* path, bool written)
{
    const int index = CandidateOf(path);
    if (index == kCandidates) {
        overflow = true;
    } else if (index >= 0 && states[index] != 2) {
        // A later entry of that name that is not written leaves the copy an
        // earlier one wrote (a replacement that fails keeps it).
        states[index] = written ? 2 : 1;
    }
}

ProgramWatch::State ProgramWatch::StateOf(const char* programPath) const
{
    const int index = CandidateOf(programPath);
    // A candidate no entry landed on falls to the overflow flag, since an entry past the table may
    // have been that program.
    if (index >= 0 && index < kCandidates && states[index] != 0) {
        return states[index] == 2 ? Written : NotWritten;
    }
    return overflow ? NotWritten : NotHeld;
}
