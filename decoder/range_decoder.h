// The carry-less range decoder (Subbotin's scheme) over the reader's input
// buffer. Its registers wrap modulo 2^32. A coded interval is [low,
// low + range); normalize shifts out a byte whenever the top byte of the
// interval is settled, and when the interval straddles a top-byte boundary
// with less than 2^15 left it is cut down to the part below the boundary,
// which is what lets the coder live without carries.
#pragma once

#include <cstdint>

#include "decoder/entry_io.h"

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

    // Bytes asked for after the owner had none left. A stream that is whole
    // never asks for one, so a count above the register width means damage.
    uint32_t readsPastEnd;

    // Past the end of the stored bytes the owner delivers zeros.
    uint8_t nextByte()
    {
        if (io->inCount != 0) {
            --io->inCount;
            return *io->inCursor++;
        }
        uint8_t b = owner->FillInput(*io);
        if (io->inCount == 0 && io->inCursor == io->inBuffer)
            ++readsPastEnd;
        return b;
    }

    void start(IoBuffers& buffers, EntryDataIo& source)
    {
        io = &buffers;
        owner = &source;
        low = 0;
        range = 0xFFFFFFFFu;
        code = 0;
        readsPastEnd = 0;
        for (int i = 0; i < 4; ++i)
            code = (code << 8) | nextByte();
    }

    // Splits the range into scale parts; false when the interval is too
    // narrow for that (only a damaged stream gets there).
    bool setScale(uint32_t scale)
    {
        range /= scale;
        return range != 0;
    }
    // Whether the coded value lies below cumulative count c of the current
    // scale: the same as count() < c, since count() is the floor of
    // (code - low) / range, but without a division. c * range never exceeds
    // the interval, so it cannot wrap.
    bool below(uint32_t c) const { return code - low < c * range; }
    uint32_t count() const { return (code - low) / range; }
    // One-state contexts code against 2^14.
    void setBinaryScale() { range >>= 14; }

    void consume(uint32_t lowCount, uint32_t highCount)
    {
        low += range * lowCount;
        range *= highCount - lowCount;
    }
    void normalize()
    {
        for (;;) {
            if ((low ^ (low + range)) >= kRangeTop) {
                if (range >= kRangeBottom)
                    break;
                range = (0u - low) & (kRangeBottom - 1);
            }
            code = (code << 8) | nextByte();
            range <<= 8;
            low <<= 8;
        }
    }
};
