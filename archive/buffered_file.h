// The file object through which the reader reads the archive and the output
// side writes each entry's file: one buffered stream, a refusal to open a
// second one on top of it, and its own report of read and seek errors so that
// callers only test results.
#pragma once

#include <cstdint>
#include <cstdio>

#include "pathutil/pathutil.h"
#include "platform/platform.h"

class Reporter;

class BufferedFile {
public:
    // Read and seek errors are reported to `reporter`, as `errorKind`.
    BufferedFile(int errorKind, Reporter& reporter) : errorKind(errorKind), reporter(reporter) {}
    // Its owner closes the stream; one still open is closed here, since its
    // buffer goes with the object.
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    bool Open(const char* path, const char* mode);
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

    uint32_t Read(void* buffer, uint32_t count);
    uint32_t Write(const void* buffer, uint32_t count);
    // 0 on success. origin: a SeekOrigin.
    enum SeekOrigin { FromStart = 0, FromCurrent = 1, FromEnd = 2 };
    int Seek(int32_t offset, int origin);
    // Moves forward by an unsigned count, in steps a signed seek can take, so
    // that a huge stored size never turns into a move backwards.
    bool Skip(uint32_t count);
    // A view of `length` bytes that start `ahead` bytes past the position,
    // which does not move; false when they cannot be mapped (read them).
    bool MapAhead(uint64_t ahead, uint32_t length, MappedView* view);
    uint8_t ReadByte();
    uint32_t ReadU32();
    bool AtEnd() const;
    uint32_t Length();

    int errorKind;
    int errorFlag = 0;

private:
    void ReportReadError();

    bool CloseStream();
    void DiscardReplacement();

    Reporter& reporter;
    FILE* stream = nullptr;
    uint64_t written = 0;
    // The new file of OpenReplacement until it is committed or removed.
    char replacementPath[kPathSize] = {};
    // The read buffer, two blocks long, kept from one open to the next.
    char* readBuffer = nullptr;
};
