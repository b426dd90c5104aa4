// In-memory owner of the decoder's buffers and small data generators for the
// decoder tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "decoder/decode_entry.h"
#include "decoder/encode_entry.h"

using Bytes = std::vector<uint8_t>;

// Serves a fixed byte stream to the decoder in chunks of chunkSize and keeps every flushed byte,
// counting the refills and flushes so tests can check them.
class MemoryIo : public EntryDataIo {
public:
    // chunk must not exceed kChunkSize, since each refill copies up to chunk bytes into inBuf.
    explicit MemoryIo(const Bytes& stream, size_t chunk = kChunkSize)
        : input(stream), chunkSize(chunk)
    {
        io.inBuffer = io.inCursor = inBuf;
        io.outBuffer = io.outCursor = outBuf;
    }
    // Hands back the first byte of each refill and leaves the cursor on the second. For example, a
    // chunk of 1000 returns inBuf[0] with inCount 999.
    uint8_t FillInput(IoBuffers& b) override
    {
        // Once the stream is used up, every further call returns 0 with an empty buffer and is
        // counted.
        if (pos >= input.size()) {
            ++requestsPastEnd;
            b.inCursor = inBuf;
            b.inCount = 0;
            return 0;
        }
        // pos < input.size() here, so n is at least 1 and n - 1 cannot wrap.
        size_t n = std::min(chunkSize, input.size() - pos);
        std::memcpy(inBuf, input.data() + pos, n);
        pos += n;
        b.inCursor = inBuf + 1;
        b.inCount = uint32_t(n - 1);
        return inBuf[0];
    }
    // The bytes are kept even when flushSucceeds is false. Empty flushes are recorded with size 0.
    bool FlushOutput(IoBuffers& b) override
    {
        output.insert(output.end(), b.outBuffer, b.outBuffer + b.outCount);
        flushSizes.push_back(b.outCount);
        b.outCursor = b.outBuffer;
        b.outCount = 0;
        return flushSucceeds;
    }

    IoBuffers io;
    Bytes input;
    size_t chunkSize;
    size_t pos = 0;
    uint32_t requestsPastEnd = 0;
    Bytes output;
    std::vector<uint32_t> flushSizes;
    bool flushSucceeds = true;

private:
    uint8_t inBuf[kChunkSize];
    uint8_t outBuf[kChunkSize];
};

class MemorySink : public ByteSink {
public:
    bool PutBytes(const uint8_t* data, size_t count) override
    {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }
    Bytes bytes;
};

inline Bytes encodeBytes(Model& model, const Bytes& data, int order)
{
    MemorySink sink;
    EXPECT_TRUE(encodeEntry(model, data.data(), data.size(), order, sink));
    return sink.bytes;
}

// Deterministic data of several kinds.
inline uint32_t nextRandom(uint32_t& state)
{
    // Linear congruential step. The low 8 bits are dropped, leaving 24 bits.
    state = state * 1103515245u + 12345u;
    return state >> 8;
}
inline Bytes randomBytes(size_t n, uint32_t seed)
{
    Bytes b(n);
    for (auto& x : b)
        x = uint8_t(nextRandom(seed));
    return b;
}
inline Bytes textBytes(size_t n, uint32_t seed)
{
    static const char* const words[] = {"the ",        "model ", "context ", "escape ", "symbol ",
                                        "range ",      "of ",    "order ",   "heap ",   "unit\n",
                                        "frequency, ", "a ",     "decoder. "};
    Bytes b;
    while (b.size() < n) {
        // 13 is the number of entries in words.
        const char* w = words[nextRandom(seed) % 13];
        b.insert(b.end(), w, w + std::strlen(w));
    }
    // Cuts the last word so the result is exactly n bytes.
    b.resize(n);
    return b;
}
inline Bytes repeatedBytes(size_t n, const std::string& unit)
{
    // unit must be non-empty whenever n > 0, or i % unit.size() divides by zero.
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(unit[i % unit.size()]);
    return b;
}
// Mostly zeros with short random bursts, like executables' padding.
inline Bytes sparseBytes(size_t n, uint32_t seed)
{
    Bytes b(n, 0);
    // Bursts start 64 to 575 bytes apart, and each writes up to 24 random bytes, clipped at n.
    for (size_t i = 0; i < n; i += 64 + nextRandom(seed) % 512)
        for (size_t k = 0; k < 24 && i + k < n; ++k)
            b[i + k] = uint8_t(nextRandom(seed));
    return b;
}
