// The carry-less range encoder that writes what RangeDecoder reads: the same
// interval arithmetic and the same normalize, so the two stay in step byte
// for byte. Output goes through a buffer to a ByteSink.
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

class RangeEncoder {
public:
    void start(ByteSink& target) {
        sink = &target;
        low = 0;
        range = 0xFFFFFFFFu;
        used = 0;
        total = 0;
        sinkFailed = false;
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
        drain();
        return !sinkFailed;
    }
    uint64_t bytesWritten() const { return total + used; }
    bool failed() const { return sinkFailed; }

private:
    void put(uint8_t byte) {
        buffer[used++] = byte;
        if (used == sizeof buffer) drain();
    }
    void drain() {
        if (used != 0 && !sink->PutBytes(buffer, used)) sinkFailed = true;
        total += used;
        used = 0;
    }

    uint32_t low = 0;
    uint32_t range = 0;
    ByteSink* sink = nullptr;
    size_t used = 0;
    uint64_t total = 0;
    bool sinkFailed = false;
    uint8_t buffer[1 << 16];
};
