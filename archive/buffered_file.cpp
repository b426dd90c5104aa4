#include "archive/buffered_file.h"

#include <cstdlib>

#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

bool BufferedFile::Open(const char* path, const char* mode)
{
    if (stream != nullptr)
        return false;
    stream = PlatformOpenStream(path, mode);
    errorFlag = 0;
    written = 0;
    if (stream == nullptr)
        return false;
    // Data moves in blocks of 32,768 bytes. An output file gets nothing
    // else, so its stream needs no buffer of its own: each block is one
    // write. The archive is also read byte by byte (the search, the
    // headers), so it keeps a buffer, one that holds two blocks: a block read
    // then costs one system call per two blocks instead of two per block.
    enum { kReadBufferSize = 2 * 32768 };
    if (mode[0] == 'w') {
        setvbuf(stream, nullptr, _IONBF, 0);
    } else {
        if (readBuffer == nullptr)
            readBuffer = static_cast<char*>(malloc(kReadBufferSize));
        // Without it the stream keeps the library's own, smaller buffer.
        if (readBuffer != nullptr)
            setvbuf(stream, readBuffer, _IOFBF, kReadBufferSize);
    }
    return true;
}

BufferedFile::~BufferedFile()
{
    Close();
    free(readBuffer);
}

bool BufferedFile::OpenForWrite(const char* path)
{
    errorFlag = 0;
    return Open(path, "wb");
}

bool BufferedFile::OpenReplacement(const char* target)
{
    if (stream != nullptr)
        return false;
    errorFlag = 0;
    written = 0;
    // Beside the target, in its folder: the move that puts it in the
    // target's place then stays on one volume, where it is one step.
    char prefix[kPathSize];
    CopyText(prefix, target, sizeof prefix);
    prefix[FindFileNamePart(prefix) - prefix] = '\0';
    stream = PlatformCreateUniqueFile(prefix, replacementPath, sizeof replacementPath);
    if (stream == nullptr) {
        replacementPath[0] = '\0';
        return false;
    }
    // An output file, unbuffered as in Open.
    setvbuf(stream, nullptr, _IONBF, 0);
    return true;
}

bool BufferedFile::CommitReplacement(const char* target)
{
    if (replacementPath[0] == '\0')
        return false;
    bool committed = CloseStream() && PlatformReplaceFile(replacementPath, target);
    if (committed)
        replacementPath[0] = '\0';
    else
        DiscardReplacement();
    return committed;
}

void BufferedFile::DiscardReplacement()
{
    if (replacementPath[0] == '\0')
        return;
    PlatformDeleteFile(replacementPath);
    replacementPath[0] = '\0';
}

bool BufferedFile::CloseStream()
{
    if (stream == nullptr)
        return true;
    bool flushed = fflush(stream) == 0;
    bool closed = fclose(stream) == 0;
    stream = nullptr;
    return flushed && closed;
}

bool BufferedFile::Close()
{
    bool closed = CloseStream();
    DiscardReplacement();
    return closed;
}

uint32_t BufferedFile::Read(void* buffer, uint32_t count)
{
    if (stream == nullptr || count == 0)
        return 0;
    return static_cast<uint32_t>(fread(buffer, 1, count, stream));
}

uint32_t BufferedFile::Write(const void* buffer, uint32_t count)
{
    if (stream == nullptr || count == 0)
        return 0;
    uint32_t moved = static_cast<uint32_t>(fwrite(buffer, 1, count, stream));
    written += moved;
    return moved;
}

// The message names no file: the reader's callers know which one it was.
void BufferedFile::ReportReadError()
{
    errorFlag = 1;
    reporter.Report(nullptr, errorKind, IdCannotRead, "");
}

int BufferedFile::Seek(int32_t offset, int origin)
{
    int result = -1;
    if (stream != nullptr) {
        int whence = origin == 0 ? SEEK_SET : origin == 2 ? SEEK_END : SEEK_CUR;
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
        if (Seek(static_cast<int32_t>(step), 1) != 0)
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
    if (Seek(0, 2) != 0)
        return 0;
    long end = ftell(stream);
    Seek(static_cast<int32_t>(position), 0);
    // A position the stream cannot tell (past 2 GiB where long has 32 bits)
    // still means "not empty".
    return end < 0 ? UINT32_MAX : static_cast<uint32_t>(end);
}
