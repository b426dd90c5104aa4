#include "output/output_file.h"

#include "platform/platform.h"

// Data arrives in blocks of 32,768 bytes or more and nothing else is written,
// so the stream needs no buffer of its own: each block is one write.
static FILE* Unbuffered(FILE* stream)
{
    if (stream != nullptr)
        setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

bool OutputFile::OpenForWrite(const char* path)
{
    if (stream != nullptr)
        return false;
    written = 0;
    stream = Unbuffered(PlatformOpenStream(path, "wb"));
    return stream != nullptr;
}

bool OutputFile::OpenReplacement(const char* target)
{
    if (stream != nullptr)
        return false;
    written = 0;
    // Beside the target, in its folder: the move that puts it in the
    // target's place then stays on one volume, where it is one step.
    char prefix[kPathSize];
    CopyText(prefix, target, sizeof prefix);
    prefix[FindFileNamePart(prefix) - prefix] = '\0';
    stream = Unbuffered(PlatformCreateUniqueFile(prefix, replacementPath, sizeof replacementPath));
    if (stream == nullptr) {
        replacementPath[0] = '\0';
        return false;
    }
    return true;
}

bool OutputFile::CommitReplacement(const char* target)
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

void OutputFile::DiscardReplacement()
{
    if (replacementPath[0] == '\0')
        return;
    PlatformDeleteFile(replacementPath);
    replacementPath[0] = '\0';
}

bool OutputFile::CloseStream()
{
    if (stream == nullptr)
        return true;
    bool flushed = fflush(stream) == 0;
    bool closed = fclose(stream) == 0;
    stream = nullptr;
    return flushed && closed;
}

bool OutputFile::Close()
{
    bool closed = CloseStream();
    DiscardReplacement();
    return closed;
}

uint32_t OutputFile::Write(const void* buffer, uint32_t count)
{
    if (stream == nullptr || count == 0)
        return 0;
    uint32_t moved = static_cast<uint32_t>(fwrite(buffer, 1, count, stream));
    written += moved;
    return moved;
}
