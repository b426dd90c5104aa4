// The file an entry's data is written to: a new file, or one that is to take
// the place of an existing file, written beside it and moved there only once
// its data is known good. It reports nothing: its caller knows which entry it
// was writing and says so.
#pragma once

#include <cstdint>
#include <cstdio>

#include "pathutil/pathutil.h"

class OutputFile {
public:
    OutputFile() = default;
    // A stream still open is closed here (an uncommitted replacement removed).
    ~OutputFile() { Close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False when a stream is open already: the first stays as it was.
    bool OpenForWrite(const char* path);
    // Writes a file that is to replace the existing file `target`: a new
    // file under a name of its own beside it, which takes the target's place
    // only in CommitReplacement. Until then the target stays as it was, and
    // a Close without the commit removes the new file, so that whatever ends
    // the writing leaves nothing of it behind. False when no such file can
    // be made (or its name does not fit a path).
    bool OpenReplacement(const char* target);
    // Closes the new file and puts it in the target's place; false, with
    // the new file removed and the target as it was, when either fails.
    bool CommitReplacement(const char* target);
    bool IsReplacement() const { return replacementPath[0] != '\0'; }
    // Closes the stream; a replacement that was not committed is removed.
    bool Close();
    bool IsOpen() const { return stream != nullptr; }
    // Bytes written since the last open.
    uint64_t Written() const { return written; }
    uint32_t Write(const void* buffer, uint32_t count);

private:
    bool CloseStream();
    void DiscardReplacement();

    FILE* stream = nullptr;
    uint64_t written = 0;
    // The new file of OpenReplacement until it is committed or removed.
    char replacementPath[kPathSize] = {};
};
