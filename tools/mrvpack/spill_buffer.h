// A coded block's bytes between the thread that codes them and the one that
// writes the archive in order: in memory up to a limit, the rest in a
// temporary file, so that a block holding one huge file costs disk rather
// than memory. Written once from the start, then read once from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "decoder/range_encoder.h"

class SpillBuffer : public ByteSink {
public:
    // spillPath: where the bytes past `memoryLimit` go, created only when needed.
    SpillBuffer(const std::string& spillPath, size_t memoryLimit);
    ~SpillBuffer();
    SpillBuffer(const SpillBuffer&) = delete;
    SpillBuffer& operator=(const SpillBuffer&) = delete;

    bool PutBytes(const uint8_t* data, size_t count) override;
    uint64_t Size() const { return size; }
    // The next `count` bytes, in pieces, to `out`; false when they cannot be
    // read back or `out` refuses them.
    bool Read(uint64_t count, const std::function<bool(const uint8_t*, size_t)>& out);
    const std::string& Error() const { return error; }

private:
    bool Fail(const std::string& message);

    std::string spillPath;
    size_t memoryLimit;
    std::vector<uint8_t> memory;
    FILE* spill = nullptr;
    bool reading = false;
    uint64_t size = 0;
    uint64_t readPosition = 0;
    std::vector<uint8_t> piece;
    std::string error;
};
