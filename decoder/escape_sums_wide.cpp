#include "decoder/escape_sums.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace {

// Which bytes of the 64-byte block that starts at block * 64 sit at this
// offset of a 6-byte state. 64 * 3 is a multiple of 6: three phases.
constexpr uint64_t bytesAtOffset(uint32_t block, uint32_t offset) {
    uint64_t bits = 0;
    for (uint32_t i = 0; i < 64; ++i)
        if ((block * 64 + i) % sizeof(StateRecord) == offset) bits |= uint64_t(1) << i;
    return bits;
}
constexpr uint64_t kSymbolBytes[3] = {bytesAtOffset(0, 0), bytesAtOffset(1, 0), bytesAtOffset(2, 0)};
constexpr uint64_t kFreqBytes[3] = {bytesAtOffset(0, 1), bytesAtOffset(1, 1), bytesAtOffset(2, 1)};
// A state never straddles two blocks between its symbol and its frequency:
// no block starts with a frequency byte.
static_assert((kFreqBytes[0] & 1) == 0 && (kFreqBytes[1] & 1) == 0 && (kFreqBytes[2] & 1) == 0,
              "a frequency's symbol is in its own block");

} // namespace

bool wideEscapeSumsAvailable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2");
}

__attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2"))) EscapeSums
escapeSumsWide(const StateRecord* list, uint32_t count, uint8_t symbol, const uint8_t* mask) {
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(list);
    // The 256 mask bytes in four registers: a byte permute over two of them
    // covers 128 symbols, the symbol's top bit picks the pair.
    const __m512i mask0 = _mm512_loadu_si512(mask);
    const __m512i mask1 = _mm512_loadu_si512(mask + 64);
    const __m512i mask2 = _mm512_loadu_si512(mask + 128);
    const __m512i mask3 = _mm512_loadu_si512(mask + 192);
    const __m512i key = _mm512_set1_epi8(char(symbol));
    const __m512i zero = _mm512_setzero_si512();
    const uint32_t size = count * uint32_t(sizeof(StateRecord));

    bool searching = mask[symbol] == kOpen;
    uint32_t at = count;
    uint64_t belowBytes = ~uint64_t(0); // all until the symbol's block, then none
    __m512i below = zero;
    __m512i total = zero;
    uint32_t phase = 0;
    for (uint32_t offset = 0; offset < size; offset += 64) {
        const uint32_t left = size - offset < 64 ? size - offset : 64;
        const uint64_t live = _bzhi_u64(~uint64_t(0), left); // masked loads: nothing read past the list
        const __m512i block = _mm512_maskz_loadu_epi8(live, bytes + offset);
        // Byte i of `shifted` is byte i - 1 of the block: under each
        // frequency, its own state's symbol. Byte 0 is never a frequency, so
        // it is not loaded (before the list when offset is 0).
        const __m512i shifted = _mm512_maskz_loadu_epi8(live & ~uint64_t(1), bytes + offset - 1);
        const __m512i low = _mm512_permutex2var_epi8(mask0, shifted, mask1);
        const __m512i high = _mm512_permutex2var_epi8(mask2, shifted, mask3);
        const __m512i open = _mm512_mask_blend_epi8(_mm512_movepi8_mask(shifted), low, high);
        const __m512i freqs = _mm512_and_si512(open, _mm512_maskz_mov_epi8(kFreqBytes[phase] & live, block));

        if (searching) {
            const uint64_t hits = _mm512_mask_cmpeq_epi8_mask(kSymbolBytes[phase] & live, block, key);
            if (hits != 0) {
                const uint32_t h = uint32_t(__builtin_ctzll(hits));
                at = (offset + h) / uint32_t(sizeof(StateRecord));
                belowBytes = _bzhi_u64(~uint64_t(0), h);
                searching = false;
            }
        }
        below = _mm512_add_epi64(below, _mm512_sad_epu8(_mm512_maskz_mov_epi8(belowBytes, freqs), zero));
        total = _mm512_add_epi64(total, _mm512_sad_epu8(freqs, zero));
        if (at != count) belowBytes = 0;
        phase = phase == 2 ? 0 : phase + 1;
    }
    alignas(64) uint64_t belowLanes[8], totalLanes[8];
    _mm512_store_si512(belowLanes, below);
    _mm512_store_si512(totalLanes, total);
    uint64_t belowSum = 0, totalSum = 0;
    for (int i = 0; i < 8; ++i) {
        belowSum += belowLanes[i];
        totalSum += totalLanes[i];
    }
    return {at, uint32_t(belowSum), uint32_t(totalSum)};
}

#else

bool wideEscapeSumsAvailable() { return false; }

EscapeSums escapeSumsWide(const StateRecord* list, uint32_t count, uint8_t symbol, const uint8_t* mask) {
    return escapeSumsPortable(list, count, symbol, mask);
}

#endif
