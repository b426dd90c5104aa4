#include "decoder/decode_entry.h"

#include <cstddef>

#include "decoder/escape_sums.h"
#include "decoder/range_decoder.h"

namespace {

// States summed per block when scanning a context after an escape.
constexpr uint32_t kScanBlock = 16;

// Hands the decoded bytes over; the buffer is empty afterwards whatever the
// owner did with its cursor.
bool flushOutput(IoBuffers& io, EntryDataIo& owner)
{
    if (io.outCount == 0)
        return true;
    bool written = owner.FlushOutput(io);
    io.outCursor = io.outBuffer;
    io.outCount = 0;
    return written;
}

} // namespace

DecodeResult decodeEntry(Model& m, IoBuffers& io, int order, EntryDataIo& owner,
                         uint64_t outputLimit)
{
    if (!m.canStart(order)) {
        flushOutput(io, owner);
        return DecodeNoModel;
    }

    // Decoder state, named before the loop:
    //   rc          the range decoder over io's input side; rc.readsPastEnd
    //               counts bytes asked for after the input ran out
    //   m           the model: currentContext is the context being coded,
    //               hitState the state just decoded (0 after an escape),
    //               orderDrop how far below the top order it lies
    //   m.symbolMask  per symbol, kMasked once an escape of this symbol
    //               excluded it
    //   out, outStop, unassigned  the output side (below)
    RangeDecoder rc;
    rc.start(io, owner);
    if (!m.startModel(order)) {
        flushOutput(io, owner);
        return DecodeNoModel;
    }
    // The output cursor lives in a register; io sees it at every flush.
    // outStop is where the next check is due: the end of the buffer or the
    // end of the entry's allowance, whichever comes first; unassigned counts
    // the allowance beyond outStop. One compare per byte covers both.
    uint8_t* out = io.outBuffer + io.outCount;
    uint8_t* const outEnd = io.outBuffer + kChunkSize;
    uint64_t unassigned = outputLimit;
    uint8_t* outStop = out;
    auto finishOutput = [&]() {
        io.outCursor = out;
        io.outCount = uint32_t(out - io.outBuffer);
        return flushOutput(io, owner);
    };
    auto endDamaged = [&](DecodeResult why) {
        m.dropModel();
        finishOutput();
        return why;
    };

    // The heap's address and the current context live in registers, and the
    // decoded symbol and its child are read when the state is found: every
    // byte store into the heap would otherwise make the compiler fetch them
    // again from the model, on the path from one symbol to the next.
    uint8_t* const base = m.base;
    uint32_t current = m.currentContext;
    static const bool wideSums = wideEscapeSumsAvailable();
    for (;;) {
        ContextRecord* ctx = reinterpret_cast<ContextRecord*>(base + current);
        // The shorter context is wanted by the update or an escape, and in a
        // context of several states the next one is most likely the first
        // state's child: such units are rarely in cache, so they are fetched
        // while this symbol is decoded. A prefetch never faults, whatever
        // the reference.
        prefetchRef(base, ctx->shorterContext());
        bool escaped;
        uint8_t symbol = 0;
        uint32_t child = 0;
        if (ctx->stateCount() == 1) {
            uint16_t* prob = m.binaryProb(ctx);
            rc.setBinaryScale();
            escaped = !rc.below(*prob);
            if (!escaped) {
                symbol = ctx->onlyState()->symbol;
                child = ctx->onlyState()->child();
                rc.consume(0, *prob);
                m.binaryHit(prob, ctx);
            } else {
                rc.consume(*prob, kBinScale);
                m.binaryEscape(prob, ctx);
            }
        } else {
            StateRecord* s = reinterpret_cast<StateRecord*>(base + ctx->stateList());
            prefetchRef(base, s->child());
            const uint32_t scale = ctx->freqSum();
            if (!rc.setScale(scale))
                return endDamaged(DecodeCorrupt);
            uint32_t hi = s->freq;
            escaped = false;
            if (rc.below(hi)) {
                symbol = s->symbol;
                child = s->child();
                rc.consume(0, hi);
                m.firstStateHit(ctx, s, scale);
            } else {
                const uint32_t count = rc.count();
                m.lastHit = 0;
                StateRecord* const end = s + ctx->stateCount();
                while (++s != end) {
                    hi += s->freq;
                    if (hi > count)
                        break;
                }
                if (s != end) {
                    symbol = s->symbol;
                    child = s->child();
                    rc.consume(hi - s->freq, hi);
                    m.laterStateHit(ctx, s);
                } else {
                    rc.consume(hi, scale);
                    m.firstEscape(ctx);
                    escaped = true;
                }
            }
        }

        // Escapes: down the shorter contexts, skipping those whose symbols
        // are all excluded, until a symbol is found or the order-0 context
        // is left.
        while (escaped) {
            rc.normalize();
            uint32_t n;
            EscapeEstimator* e;
            uint32_t scale;
            const Model::Descent descent = m.escapeDescent(base, ctx, n, e, scale);
            if (descent != Model::Descent::Found) {
                // The escape out of the order-0 context ends the entry.
                if (descent == Model::Descent::PastOrderZero)
                    return finishOutput() ? DecodeEnded : DecodeWriteFailed;
                return endDamaged(DecodeCorrupt);
            }
            StateRecord* const list = reinterpret_cast<StateRecord*>(base + ctx->stateList());
            StateRecord* const end = list + n;
            const uint8_t* const mask = m.symbolMask;
            // Branch-free sums over the states not excluded (whether a state
            // is excluded is close to random), kept per block so that
            // finding a hit skips whole blocks: 64 bytes of the list at a
            // time on processors with byte permutes, else 16 states.
            uint32_t
                blockSums[kMaxWideBlocks > 256 / kScanBlock ? kMaxWideBlocks : 256 / kScanBlock];
            uint32_t blocks = 0;
            uint32_t hi = 0;
            const bool wideBlocks = wideSums && n >= kWideSumsFrom;
            if (wideBlocks) {
                hi = escapeBlockSumsWide(list, n, mask, blockSums);
                blocks = wideBlockCount(n);
            } else {
                const StateRecord* p = list;
                for (; end - p >= std::ptrdiff_t(kScanBlock); p += kScanBlock) {
                    uint32_t even = 0;
                    uint32_t odd = 0;
                    for (uint32_t k = 0; k < kScanBlock; k += 2) {
                        even += p[k].freq & mask[p[k].symbol];
                        odd += p[k + 1].freq & mask[p[k + 1].symbol];
                    }
                    blockSums[blocks++] = even + odd;
                    hi += even + odd;
                }
                uint32_t tailOdd = 0;
                for (; end - p >= 2; p += 2) {
                    hi += p[0].freq & mask[p[0].symbol];
                    tailOdd += p[1].freq & mask[p[1].symbol];
                }
                if (p != end)
                    hi += p->freq & mask[p->symbol];
                hi += tailOdd;
            }
            scale += hi;
            if (!rc.setScale(scale))
                return endDamaged(DecodeCorrupt);
            if (rc.below(hi)) {
                const uint32_t count = rc.count();
                uint32_t sum = 0;
                uint32_t b = 0;
                for (; b < blocks && sum + blockSums[b] <= count; ++b)
                    sum += blockSums[b];
                // count is below the total: the walk ends inside the list.
                StateRecord* s = list + (wideBlocks ? firstStateOfBlock(b) : b * kScanBlock);
                sum += s->freq & mask[s->symbol];
                while (sum <= count) {
                    ++s;
                    sum += s->freq & mask[s->symbol];
                }
                symbol = s->symbol;
                child = s->child();
                rc.consume(sum - s->freq, sum);
                m.maskedHit(e, ctx, s);
                escaped = false;
            } else {
                rc.consume(hi, scale);
                m.maskedEscape(e, scale, ctx);
            }
        }

        if (out == outStop) {
            if (out == outEnd) {
                // A failed write is reported by the owner and decoding goes
                // on; a stop ends it here, and a model left halfway through
                // an entry must not be continued.
                if (!finishOutput() && owner.StopRequested()) {
                    m.dropModel();
                    return DecodeStopped;
                }
                out = io.outBuffer;
            }
            const uint64_t room = uint64_t(outEnd - out);
            const uint64_t granted = unassigned < room ? unassigned : room;
            if (granted == 0)
                return endDamaged(DecodeTooLong);
            unassigned -= granted;
            outStop = out + granted;
        }
        *out++ = symbol;

        if (!m.moveOn(child, current))
            return endDamaged(DecodeCorrupt);
        rc.normalize();
        // Past its stored bytes the stream is fed zeros, which may decode
        // for ever: only the entry's claimed size would end it, up to 4 GiB
        // of garbage on the disk. A cut stream's last few bytes still count.
        if (rc.readsPastEnd > 4)
            return endDamaged(DecodeCorrupt);
    }
}
