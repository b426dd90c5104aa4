// The carry-less range encoder that writes what RangeDecoder reads: the same
// interval arithmetic and the same normalize, so the two stay in step byte
// for byte. The coder itself is a few registers (copied into locals by its
// user for the hot loop); its bytes go to an EncodedBytes buffer and from
// there to a ByteSink.
#pragma once

#include <cstddef>
#include <cstdint>
#ifdef MRV_CODER_ACCOUNTING
#include <cmath>
#include <cstdio>
#endif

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
    uint8_t* drain(uint8_t* cursor)
    {
        size_t used = size_t(cursor - bytes);
        if (used != 0 && !sink->PutBytes(bytes, used))
            failed = true;
        total += used;
        return bytes;
    }

    ByteSink* sink = nullptr;
    uint64_t total = 0; // bytes handed to the sink
    bool failed = false;
    uint8_t bytes[kCapacity];
};

#ifdef MRV_CODER_ACCOUNTING
// Only in the size benchmark's build (bench/decoder/coder_loss.sh): where the
// bits go. `ideal` is what the model's probabilities are worth; the
// truncation of range / scale and the range cuts are what this coder adds.
// A shadow register runs the other common range coder (one that propagates
// carries, so its range never sinks below 2^24 and it never cuts) on the
// same intervals and counts the bytes it would write.
struct CoderAccount {
    double idealBits = 0, truncationBits = 0, cutBits = 0;
    uint32_t shadowRange = 0xFFFFFFFFu;
    uint64_t shadowBytes = 0;

    void interval(uint32_t before, uint32_t unit, uint32_t size, uint32_t scale,
                  uint32_t shadowUnit)
    {
        idealBits += std::log2(double(scale) / size);
        truncationBits += std::log2(double(before) / (double(unit) * scale));
        shadowRange = shadowUnit * size;
        while (shadowRange < (1u << 24)) {
            shadowRange <<= 8;
            ++shadowBytes;
        }
    }
    void report(uint64_t written) const
    {
        // The shadow coder ends with five bytes (its carry byte and four of low).
        fprintf(stderr,
                "coder: written %llu bytes; ideal %.0f, truncation %.0f, cuts %.0f; "
                "carry-propagating coder on the same intervals %llu\n",
                (unsigned long long)written, idealBits / 8, truncationBits / 8, cutBits / 8,
                (unsigned long long)(shadowBytes + 5));
    }
};
#endif

struct RangeEncoder {
    uint32_t low;
    uint32_t range;
    uint8_t* cursor;
    EncodedBytes* out;
#ifdef MRV_CODER_ACCOUNTING
    CoderAccount account;
#endif

    void start(EncodedBytes& buffer)
    {
        out = &buffer;
        low = 0;
        range = 0xFFFFFFFFu;
        cursor = buffer.bytes;
    }
    void encode(uint32_t lowCount, uint32_t highCount, uint32_t scale)
    {
#ifdef MRV_CODER_ACCOUNTING
        account.interval(range, range / scale, highCount - lowCount, scale,
                         account.shadowRange / scale);
#endif
        range /= scale;
        low += range * lowCount;
        range *= highCount - lowCount;
    }
    void encodeBinary(uint32_t lowCount, uint32_t highCount)
    {
#ifdef MRV_CODER_ACCOUNTING
        account.interval(range, range >> 14, highCount - lowCount, 1u << 14,
                         account.shadowRange >> 14);
#endif
        range >>= 14;
        low += range * lowCount;
        range *= highCount - lowCount;
    }
    void normalize()
    {
        // Usually no byte is due: one test for that, not two.
        if (((low ^ (low + range)) >= kRangeTop) & (range >= kRangeBottom))
            return;
        for (;;) {
            if ((low ^ (low + range)) >= kRangeTop) {
                if (range >= kRangeBottom)
                    break;
#ifdef MRV_CODER_ACCOUNTING
                account.cutBits += std::log2(double(range) / ((0u - low) & (kRangeBottom - 1)));
#endif
                range = (0u - low) & (kRangeBottom - 1);
            }
            put(uint8_t(low >> 24));
            range <<= 8;
            low <<= 8;
        }
    }
    // Four bytes of low: the decoder's code register then holds exactly the
    // last interval's start, and it never reads past them.
    bool finish()
    {
        for (int i = 0; i < 4; ++i) {
            put(uint8_t(low >> 24));
            low <<= 8;
        }
        cursor = out->drain(cursor);
#ifdef MRV_CODER_ACCOUNTING
        account.report(out->total);
#endif
        return !out->failed;
    }
    uint64_t bytesWritten() const
    {
        return out->total + size_t(cursor - out->bytes);
    }

    void put(uint8_t byte)
    {
        *cursor++ = byte;
        if (cursor == out->bytes + EncodedBytes::kCapacity)
            cursor = out->drain(cursor);
    }
};
