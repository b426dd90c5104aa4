// The carry-less range decoder (Subbotin's scheme) over the reader's input
// buffer. Its registers wrap modulo 2^32. A coded interval is [low,
// low + range); normalize shifts out a byte whenever the top byte of the
// interval is settled, and when the interval straddles a top-byte boundary
// with less than 2^15 left it is cut down to the part below the boundary,
// which is what lets the coder live without carries.
#pragma once

#include <cstdint>

#include "archive/io_buffers.h"

enum : uint32_t {
    kRangeTop = 1u << 24,
    kRangeBottom = 1u << 15,
};

struct RangeDecoder {
    uint32_t low;
    uint32_t range;
    uint32_t code;
    IoBuffers* io;
    EntryDataIo* owner;

    // Past the end of the stored bytes the owner delivers zeros.
    uint8_t nextByte() {
        if (io->inCount != 0) {
            --io->inCount;
            return *io->inCursor++;
        }
        return owner->FillInput(*io);
    }

    void start(IoBuffers& buffers, EntryDataIo& source) {
        io = &buffers;
        owner = &source;
        low = 0;
        range = 0xFFFFFFFFu;
        code = 0;
        for (int i = 0; i < 4; ++i) code = (code << 8) | nextByte();
    }

    // The count for a total of scale; false when the interval is too narrow
    // to tell (only a damaged stream gets there).
    bool countFor(uint32_t scale, uint32_t& count) {
        range /= scale;
        if (range == 0) return false;
        count = (code - low) / range;
        return true;
    }
    uint32_t binaryCount() {
        range >>= 14;
        return (code - low) / range;
    }
    void consume(uint32_t lowCount, uint32_t highCount) {
        low += range * lowCount;
        range *= highCount - lowCount;
    }
    void normalize() {
        for (;;) {
            if ((low ^ (low + range)) >= kRangeTop) {
                if (range >= kRangeBottom) break;
                range = (0u - low) & (kRangeBottom - 1);
            }
            code = (code << 8) | nextByte();
            range <<= 8;
            low <<= 8;
        }
    }
};
