// The file object through which the reader reads the archive: one buffered
// stream, a refusal to open a second one on top of it, and its own report of
// read and seek errors so that callers only test results. (Entries' files are
// written through output/output_file.h.)
#pragma once

#include <cstdint>
#include <cstdio>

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
    bool Close();
    bool IsOpen() const { return stream != nullptr; }

    uint32_t Read(void* buffer, uint32_t count);
    // 0 on success.
    enum SeekOrigin { FromStart, FromCurrent, FromEnd };
    int Seek(int32_t offset, SeekOrigin origin);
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

    Reporter& reporter;
    FILE* stream = nullptr;
    // The read buffer, two blocks long, kept from one open to the next.
    char* readBuffer = nullptr;
};
