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
    // The command's candidate names: each run of its words (NextProgramRun)
    // as typed and with ".exe", two per run, the first kCandidates of them.
    enum { kCandidates = 32 };
    // The candidate that names `path`, or -1; kCandidates for one past the
    // table.
    int CandidateOf(const char* path) const;

    const char* destination;
    const char* command;
    // Per candidate: 0 no entry of the archive lands there, 1 one does and
    // was not written, 2 this run wrote it.
    unsigned char states[kCandidates] = {};
    // A file placed on a candidate past the table: any program not found is
    // taken as not written.
    bool overflow = false;
};
