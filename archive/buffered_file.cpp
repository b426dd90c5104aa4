#include "archive/buffered_file.h"

#include <cstdlib>

#include "decoder/entry_io.h"
#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

bool BufferedFile::Open(const char* path, const char* mode)
{
    if (stream != nullptr)
        return false;
    stream = PlatformOpenStream(path, mode);
    errorFlag = 0;
    if (stream == nullptr)
        return false;
    // Data moves in blocks of 32,768 bytes, but the archive is also read
    // byte by byte (the search, the headers), so it keeps a buffer, one that
    // holds two blocks: a block read then costs one system call per two
    // blocks instead of two per block.
    enum { kReadBufferSize = 2 * kChunkSize };
    if (readBuffer == nullptr)
        readBuffer = static_cast<char*>(malloc(kReadBufferSize));
    // Without it the stream keeps the library's own, smaller buffer.
    if (readBuffer != nullptr)
        setvbuf(stream, readBuffer, _IOFBF, kReadBufferSize);
    return true;
}

BufferedFile::~BufferedFile()
{
    Close();
    free(readBuffer);
}

bool BufferedFile::Close()
{
    if (stream == nullptr)
        return true;
    bool closed = fclose(stream) == 0;
    stream = nullptr;
    return closed;
}

uint32_t BufferedFile::Read(void* buffer, uint32_t count)
{
    if (stream == nullptr || count == 0)
        return 0;
    return static_cast<uint32_t>(fread(buffer, 1, count, stream));
}

// The message names no file: the reader's callers know which one it was.
void BufferedFile::ReportReadError()
{
    errorFlag = 1;
    reporter.Report(nullptr, errorKind, IdCannotRead, "");
}

int BufferedFile::Seek(int32_t offset, SeekOrigin origin)
{
    int result = -1;
    if (stream != nullptr) {
        int whence = origin == FromStart ? SEEK_SET : origin == FromEnd ? SEEK_END : SEEK_CUR;
        result = fseek(stream, offset, whence);
    }
    if (result != 0)
        ReportReadError();
    return result;
}

bool BufferedFile::Skip(uint32_t count)
{
    while (count > 0) {
        uint32_t step = count > 0x7FFFFFFFu ? 0x7FFFFFFFu : count;
        if (Seek(static_cast<int32_t>(step), FromCurrent) != 0)
            return false;
        count -= step;
    }
    return true;
}

bool BufferedFile::MapAhead(uint64_t ahead, uint32_t length, MappedView* view)
{
    return PlatformMapStreamAhead(stream, ahead, length, view);
}

uint8_t BufferedFile::ReadByte()
{
    int c = stream != nullptr ? fgetc(stream) : EOF;
    if (c == EOF) {
        ReportReadError();
        return 0xFF;
    }
    return static_cast<uint8_t>(c);
}

// One box for a failed value, not one per missing byte: after the first
// failed byte the others count as 0xFF without being read.
uint32_t BufferedFile::ReadU32()
{
    uint32_t value = 0;
    bool failed = false;
    for (int i = 0; i < 4; ++i) {
        uint32_t byte = 0xFF;
        if (!failed) {
            int before = errorFlag;
            errorFlag = 0;
            byte = ReadByte();
            failed = errorFlag != 0;
            errorFlag |= before;
        }
        value |= byte << (8 * i);
    }
    return value;
}

bool BufferedFile::AtEnd() const
{
    return stream != nullptr && feof(stream) != 0;
}

uint32_t BufferedFile::Length()
{
    if (stream == nullptr)
        return 0;
    long position = ftell(stream);
    if (Seek(0, FromEnd) != 0)
        return 0;
    long end = ftell(stream);
    Seek(static_cast<int32_t>(position), FromStart);
    // A position the stream cannot tell (past 2 GiB where long has 32 bits)
    // still means "not empty".
    return end < 0 ? UINT32_MAX : static_cast<uint32_t>(end);
}
