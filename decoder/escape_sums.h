// The sums after an escape, over the next shorter context's states that are
// not excluded: for the encoder, where the symbol being coded sits and the
// frequencies below it and in all; for the decoder, the frequencies per
// block of the list and in all. On binary data these contexts hold a
// hundred states and more, and the sums are a third of the encoder's
// instructions: processors with byte permutes (AVX-512 VBMI) look up
// sixty-four mask bytes at once; the rest sum two states a step.
#pragma once

#include <cstdint>

#include "decoder/model.h"

struct EscapeSums {
    uint32_t at;    // the symbol's state, or count when it is excluded or absent
    uint32_t below; // open frequencies of the states before `at` (all of them when at is count)
    uint32_t total; // open frequencies of all the states
};

inline EscapeSums escapeSumsPortable(const StateRecord* list, uint32_t count, uint8_t symbol,
                                     const uint8_t* mask)
{
    const StateRecord* s = list;
    const StateRecord* const end = list + count;
    uint32_t below = 0;
    uint32_t at = count;
    if (mask[symbol] == kOpen) {
        // Up to the symbol (if the list has it), two states a step.
        for (; end - s >= 2; s += 2) {
            if (s[0].symbol == symbol)
                break;
            if (s[1].symbol == symbol) {
                below += s[0].freq & mask[s[0].symbol];
                ++s;
                break;
            }
            below += (s[0].freq & mask[s[0].symbol]) + (s[1].freq & mask[s[1].symbol]);
        }
        if (s != end && s->symbol != symbol) {
            below += s->freq & mask[s->symbol]; // the odd last state
            ++s;
        }
        if (s != end)
            at = uint32_t(s - list);
    }
    // The rest only adds to the total: branch-free, two states a step.
    uint32_t even = below, odd = 0;
    for (; s + 2 <= end; s += 2) {
        even += s[0].freq & mask[s[0].symbol];
        odd += s[1].freq & mask[s[1].symbol];
    }
    if (s != end)
        even += s->freq & mask[s->symbol];
    const uint32_t total = even + odd;
    return {at, at != count ? below : total, total};
}

// Below this many states a call costs more than the wide version saves.
enum : uint32_t { kWideSumsFrom = 16 };

// Whether escapeSumsWide and escapeBlockSumsWide may run on this processor
// (asked once).
bool wideEscapeSumsAvailable();
// The same results as escapeSumsPortable; only where wideEscapeSumsAvailable().
EscapeSums escapeSumsWide(const StateRecord* list, uint32_t count, uint8_t symbol,
                          const uint8_t* mask);

// The decoder's sums after an escape, where the symbol is not known yet: the
// open frequencies per 64 bytes of the list (a state counts in the block
// that holds its symbol byte, which also holds its frequency), so that
// finding the coded state skips whole blocks. Fills blockSums[0, blocks)
// and returns the total; only where wideEscapeSumsAvailable().
enum : uint32_t { kWideBlockBytes = 64 };
constexpr uint32_t kMaxWideBlocks =
    (256 * sizeof(StateRecord) + kWideBlockBytes - 1) / kWideBlockBytes;
uint32_t escapeBlockSumsWide(const StateRecord* list, uint32_t count, const uint8_t* mask,
                             uint32_t* blockSums);
inline uint32_t wideBlockCount(uint32_t count)
{
    return (count * uint32_t(sizeof(StateRecord)) + kWideBlockBytes - 1) / kWideBlockBytes;
}
// The first state whose symbol byte lies in the given block.
inline uint32_t firstStateOfBlock(uint32_t block)
{
    return (block * kWideBlockBytes + uint32_t(sizeof(StateRecord)) - 1) /
           uint32_t(sizeof(StateRecord));
}
