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

ProgramWatch::Record* ProgramWatch::Find(const char* path) const
{
    for (int i = 0; i < count; ++i) {
        if (PlaceOfPath(path, records[i].path) == PathPlace::Same) {
            return const_cast<Record*>(&records[i]);
        }
    }
    return nullptr;
}

void ProgramWatch::FileDone(const char* path, bool written)
{
    if (!CommandCouldName(path)) {
        return;
    }
    Record* record = Find(path);
    if (record == nullptr) {
        if (count == kRecords) {
            overflow = true;
            return;
        }
        record = &records[count++];
        CopyText(record->path, path, kPathSize);
        record->written = false;
    }
    // A later entry of that name that is not written leaves the copy an
    // earlier one wrote (a replacement that fails keeps it).
    record->written = record->written || written;
}

ProgramWatch::State ProgramWatch::StateOf(const char* programPath) const
{
    const Record* record = Find(programPath);
    if (record != nullptr) {
        return record->written ? Written : NotWritten;
    }
    return overflow ? NotWritten : NotHeld;
}
