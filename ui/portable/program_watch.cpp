#include "ui/portable/program_watch.h"

#include "output/destination_guard.h"
#include "output/program_path.h"
#include "ui/portable/configuration.h"

bool ProgramWatch::CommandCouldName(const char* path) const
{
    char candidate[kPathSize];
    for (size_t length = NextProgramRun(command, 0); length != 0;
         length = NextProgramRun(command, length)) {
        for (int addExe = 0; addExe < 2; ++addExe) {
            if (PlaceProgramRun(destination, command, length, addExe != 0, candidate) ==
                    Placement::Write &&
                PlaceOfPath(path, candidate) == PathPlace::Same) {
                return true;
            }
        }
    }
    return false;
}

void ProgramWatch::FileDone(const char* path, bool written)
{
    if (!CommandCouldName(path)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (PlaceOfPath(path, records[i].path) == PathPlace::Same) {
            // A later entry of that name that is not written leaves the copy
            // an earlier one wrote (a replacement that fails keeps it).
            records[i].written = records[i].written || written;
            return;
        }
    }
    if (count == kRecords) {
        overflow = true;
        return;
    }
    CopyText(records[count].path, path, kPathSize);
    records[count].written = written;
    ++count;
}

ProgramWatch::State ProgramWatch::StateOf(const char* programPath) const
{
    for (int i = 0; i < count; ++i) {
        if (PlaceOfPath(programPath, records[i].path) == PathPlace::Same) {
            return records[i].written ? Written : NotWritten;
        }
    }
    return overflow ? NotWritten : NotHeld;
}
