// The carry-less range encoder that writes what RangeDecoder reads: the same
// interval arithmetic and the same normalize, so the two stay in step byte
// for byte. The coder itself is a few registers (copied into locals by its
// user for the hot loop); its bytes go to an EncodedBytes buffer and from
// there to a ByteSink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/range_decoder.h"

// Where encoded bytes go. PutBytes returns false when they could not be kept.
class ByteSink {
public:
    virtual bool PutBytes(const uint8_t* data, size_t count) = 0;

protected:
    ~ByteSink() = default;
};

struct EncodedBytes {
    enum : size_t { kCapacity = 1 << 16 };

    // Hands the full part of the buffer to the sink; returns where the next
    // byte goes.
    uint8_t* drain(uint8_t* cursor) {
        size_t used = size_t(cursor - bytes);
        if (used != 0 && !sink->PutBytes(bytes, used)) failed = true;
        total += used;
        return bytes;
    }

    ByteSink* sink = nullptr;
    uint64_t total = 0; // bytes handed to the sink
    bool failed = false;
    uint8_t bytes[kCapacity];
};

struct RangeEncoder {
    uint32_t low;
    uint32_t range;
    uint8_t* cursor;
    EncodedBytes* out;

    void start(EncodedBytes& buffer) {
        out = &buffer;
        low = 0;
        range = 0xFFFFFFFFu;
        cursor = buffer.bytes;
    }
    void encode(uint32_t lowCount, uint32_t highCount, uint32_t scale) {
        range /= scale;
        low += range * lowCount;
        range *= highCount - lowCount;
    }
    void encodeBinary(uint32_t lowCount, uint32_t highCount) {
        range >>= 14;
        low += range * lowCount;
        range *= highCount - lowCount;
    }
    void normalize() {
        for (;;) {
            if ((low ^ (low + range)) >= kRangeTop) {
                if (range >= kRangeBottom) break;
                range = (0u - low) & (kRangeBottom - 1);
            }
            put(uint8_t(low >> 24));
            range <<= 8;
            low <<= 8;
        }
    }
    // Four bytes of low: the decoder's code register then holds exactly the
    // last interval's start, and it never reads past them.
    bool finish() {
        for (int i = 0; i < 4; ++i) {
            put(uint8_t(low >> 24));
            low <<= 8;
        }
        cursor = out->drain(cursor);
        return !out->failed;
    }
    uint64_t bytesWritten() const { return out->total + size_t(cursor - out->bytes); }

    void put(uint8_t byte) {
        *cursor++ = byte;
        if (cursor == out->bytes + EncodedBytes::kCapacity) cursor = out->drain(cursor);
    }
};
