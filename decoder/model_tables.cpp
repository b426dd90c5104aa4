// The model's constant tables, built at compile time from their rules.
#include "decoder/model.h"

namespace {

// Holds the three 256-entry tables together so that one constexpr call can fill them all.
struct Tables {
    uint8_t suffixSizeClass[256];
    uint8_t diffClass[256];
    uint8_t highSymbolFlag[256];
};

constexpr Tables buildTables()
{
    Tables t{};
    // Maps a count n (1..256) to a class: 1 gives 0, 2 gives 2, 3 to 11 give 4, and 12 or more
    // give 6.
    for (uint32_t n = 1; n <= 256; ++n)
        t.suffixSizeClass[n - 1] = uint8_t(n == 1 ? 0 : n == 2 ? 2 : n <= 11 ? 4 : 6);
    // 0, 1, 2, then each value v from 3 on repeated v - 2 times.
    uint32_t index = 0;
    for (uint32_t v = 0; v < 3; ++v)
        t.diffClass[index++] = uint8_t(v);
    // Index 3 holds 3 and indexes 4 and 5 hold 4; the inner test on index cuts the last run short
    // at the end of the table.
    for (uint32_t v = 3; index < 256; ++v)
        for (uint32_t k = 0; k < v - 2 && index < 256; ++k)
            t.diffClass[index++] = uint8_t(v);
    for (uint32_t s = 0; s < 256; ++s)
        t.highSymbolFlag[s] = uint8_t(s < 64 ? 0 : 8);
    return t;
}

// Built during constant evaluation, so any write outside an array stops the build rather than the
// program.
constexpr Tables kTables = buildTables();
static_assert(kTables.diffClass[233] == 23 && kTables.diffClass[234] == 24 &&
                  kTables.diffClass[255] == 24,
              "the escape classes end with 24 from index 234");

} // namespace

namespace model_tables {

// Spells out all 256 elements, so each exported array is initialized element by element from
// kTables.
#define MRV_8(a, k) a[k], a[k + 1], a[k + 2], a[k + 3], a[k + 4], a[k + 5], a[k + 6], a[k + 7]
#define MRV_32(a, k) MRV_8(a, k), MRV_8(a, k + 8), MRV_8(a, k + 16), MRV_8(a, k + 24)
#define MRV_256(a)                                                                                 \
    MRV_32(a, 0), MRV_32(a, 32), MRV_32(a, 64), MRV_32(a, 96), MRV_32(a, 128), MRV_32(a, 160),     \
        MRV_32(a, 192), MRV_32(a, 224)

const uint8_t suffixSizeClass[256] = {MRV_256(kTables.suffixSizeClass)};
const uint8_t diffClass[256] = {MRV_256(kTables.diffClass)};
const uint8_t highSymbolFlag[256] = {MRV_256(kTables.highSymbolFlag)};

#undef MRV_256
#undef MRV_32
#undef MRV_8

const uint8_t escapeSeedTable[16] = {25, 14, 9, 7, 5, 5, 4, 4, 4, 3, 3, 3, 2, 2, 2, 2};
const uint16_t binProbSeeds[8] = {0x3CDD, 0x1F3F, 0x59BF, 0x48F3, 0x64A1, 0x5ABC, 0x6632, 0x6051};

} // namespace model_tables
