/*
 * Buffers one coded block that is written once and then read once. PutBytes fills memory up to
 * memoryLimit and sends the rest to a spill file opened on first overflow. The first Read switches
 * the buffer to reading, after which writes are refused. Read hands out the memory bytes first,
 * then the file's bytes in 1 MiB pieces, with readPosition shared across calls. The first error is
 * kept, and every later call fails.
 */
#include "tools/mrvpack/spill_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/mrvpack/pack_system.h"

SpillBuffer::SpillBuffer(const std::string& spillPath, size_t memoryLimit)
    : spillPath(spillPath), memoryLimit(memoryLimit)
{
}

SpillBuffer::~SpillBuffer()
{
    // The spill file exists only when memory overflowed; closing it first lets it be removed.
    if (spill != nullptr) {
        fclose(spill);
        RemoveFile(spillPath);
    }
}

bool SpillBuffer::Fail(const std::string& message)
{
    // Only the first message is kept; later failures usually follow from it.
    if (error.empty())
        error = message;
    return false;
}

bool SpillBuffer::PutBytes(const uint8_t* data, size_t count)
{
    // Writing after reading has begun is refused, because the file position now belongs to the
    // reader.
    if (!error.empty() || reading)
        return false;
    // Room for the whole share at once: growing by copies would touch twice
    // the memory, while pages reserved and never written cost nothing.
    if (memory.capacity() == 0)
        memory.reserve(memoryLimit);
    // The room left in memory, never negative. For example, with limit 100, 90 held and 25
    // offered, 10 go to memory and 15 to the file.
    size_t inMemory = std::min(count, memoryLimit - std::min(memoryLimit, memory.size()));
    memory.insert(memory.end(), data, data + inMemory);
    size += inMemory;
    if (inMemory == count)
        return true;
    if (spill == nullptr) {
        spill = fopen(spillPath.c_str(), "w+b");
        if (spill == nullptr)
            return Fail("cannot create " + spillPath + ": " + strerror(errno));
    }
    size_t rest = count - inMemory;
    if (fwrite(data + inMemory, 1, rest, spill) != rest)
        return Fail("cannot write " + spillPath + ": " + strerror(errno));
    size += rest;
    return true;
}

bool SpillBuffer::Read(uint64_t count, const std::function<bool(const uint8_t*, size_t)>& out)
{
    // `size` counts both parts, so this check covers the file too.
    if (!error.empty() || count > size - readPosition)
        return Fail("a coded block was read past its end");
    if (!reading) {
        reading = true;
        // Buffered writes are flushed and the file rewound once, on the switch from writing to
        // reading.
        if (spill != nullptr && (fflush(spill) != 0 || !SeekFile(spill, 0)))
            return Fail("cannot read " + spillPath + " back: " + strerror(errno));
    }
    // The memory part precedes the file part in byte order, so it is drained first.
    while (count > 0 && readPosition < memory.size()) {
        size_t take = static_cast<size_t>(std::min<uint64_t>(count, memory.size() - readPosition));
        if (!out(memory.data() + readPosition, take))
            return false;
        readPosition += take;
        count -= take;
    }
    static const size_t kPieceSize = 1 << 20;
    while (count > 0) {
        piece.resize(kPieceSize);
        size_t want = static_cast<size_t>(std::min<uint64_t>(count, kPieceSize));
        if (spill == nullptr || fread(piece.data(), 1, want, spill) != want)
            return Fail("cannot read " + spillPath + " back");
        if (!out(piece.data(), want))
            return false;
        readPosition += want;
        count -= want;
    }
    return true;
}
