// Which copy of the configured program the run step may start. While the run
// extracts, the watch is told where every file went and whether the run wrote
// it whole with a matching CRC; it keeps those that the command could name
// (any run of its words, as typed or with ".exe", placed as the run step
// places it). Afterwards: a program the archive does not hold is started as
// it always was (an update that starts the program it updates); one the
// archive holds is started only when this run wrote it. A file kept by
// "&Non", by /S without /Y, or that failed is never started in its place:
// under {DEFAULT} (a Downloads folder) or {TEMP}, a file planted earlier
// under that name would run.
#pragma once

#include "output/extraction_target.h"
#include "pathutil/pathutil.h"

class ProgramWatch final : public PlacedFileWatch {
public:
    // Both strings must outlive the watch.
    ProgramWatch(const char* destination, const char* command)
        : destination(destination), command(command)
    {
    }

    void FileDone(const char* path, bool written) override;

    enum State {
        NotHeld,    // no entry of the archive lands there
        Written,    // this run wrote it, whole and checked
        NotWritten, // the archive holds it, but this run did not write it
    };
    // Of the program's path as BuildCommandLine found it.
    State StateOf(const char* programPath) const;

private:
    enum { kRecords = 8 };
    struct Record {
        char path[kPathSize];
        bool written;
    };
    bool CommandCouldName(const char* path) const;
    Record* Find(const char* path) const;

    const char* destination;
    const char* command;
    Record records[kRecords];
    int count = 0;
    // More paths the command could name than records: any program not
    // recorded may be one of them, and is not started.
    bool overflow = false;
};
