// The file object through which the reader reads the archive and the output
// side writes each entry's file: one buffered stream, a refusal to open a
// second one on top of it, and its own report of read and seek errors so that
// callers only test results.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

class BufferedFile {
public:
    explicit BufferedFile(int errorKind) : errorKind(errorKind) {}
    // Its owner closes the stream; one still open is closed here, since its
    // buffer goes with the object.
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    bool Open(const char* path, const char* mode);
    bool OpenForWrite(const char* path);
    bool Close();
    bool IsOpen() const { return stream != nullptr; }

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

    FILE* stream = nullptr;
    // The read buffer, two blocks long, kept from one open to the next.
    char* readBuffer = nullptr;
};
