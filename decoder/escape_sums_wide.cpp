#include "decoder/escape_sums.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>

#include "platform/common/cpu_state.h"

namespace {

// Which bytes of the 64-byte block that starts at block * 64 sit at this
// offset of a 6-byte state. 64 * 3 is a multiple of 6: three phases.
constexpr uint64_t bytesAtOffset(uint32_t block, uint32_t offset)
{
    uint64_t bits = 0;
    for (uint32_t i = 0; i < 64; ++i)
        if ((block * 64 + i) % sizeof(StateRecord) == offset)
            bits |= uint64_t(1) << i;
    return bits;
}
constexpr uint64_t kSymbolBytes[3] = {bytesAtOffset(0, 0), bytesAtOffset(1, 0),
                                      bytesAtOffset(2, 0)};
constexpr uint64_t kFreqBytes[3] = {bytesAtOffset(0, 1), bytesAtOffset(1, 1), bytesAtOffset(2, 1)};
// A state never straddles two blocks between its symbol and its frequency:
// no block starts with a frequency byte.
static_assert((kFreqBytes[0] & 1) == 0 && (kFreqBytes[1] & 1) == 0 && (kFreqBytes[2] & 1) == 0,
              "a frequency's symbol is in its own block");

} // namespace

bool wideEscapeSumsAvailable()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!Avx512StateEnabled() || __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    return (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512BW) != 0 && (ebx & bit_BMI2) != 0 &&
           (ecx & bit_AVX512VBMI) != 0;
}

#define MRV_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))

namespace {

// The 256 mask bytes in four registers: a byte permute over two of them
// covers 128 symbols, the symbol's top bit picks the pair.
struct WideMask {
    __m512i quarter[4];
};

MRV_WIDE inline WideMask loadMask(const uint8_t* mask)
{
    return {{_mm512_loadu_si512(mask), _mm512_loadu_si512(mask + 64),
             _mm512_loadu_si512(mask + 128), _mm512_loadu_si512(mask + 192)}};
}

// The 64-byte block at offset of a list of `size` bytes (masked loads:
// nothing is read outside the list), and under each of its frequency bytes
// that frequency where its state's symbol is open, zero elsewhere.
struct WideBlock {
    __m512i bytes;
    __m512i openFreqs;
    uint64_t live;
};

MRV_WIDE inline WideBlock loadBlock(const uint8_t* list, uint32_t offset, uint32_t size,
                                    uint32_t phase, const WideMask& m)
{
    const uint32_t left = size - offset < 64 ? size - offset : 64;
    const uint64_t live = _bzhi_u64(~uint64_t(0), left);
    const __m512i block = _mm512_maskz_loadu_epi8(live, list + offset);
    // Byte i of `shifted` is byte i - 1 of the block: under each frequency,
    // its own state's symbol. Byte 0 is never a frequency, so it is not
    // loaded (before the list when offset is 0).
    const __m512i shifted = _mm512_maskz_loadu_epi8(live & ~uint64_t(1), list + offset - 1);
    const __m512i low = _mm512_permutex2var_epi8(m.quarter[0], shifted, m.quarter[1]);
    const __m512i high = _mm512_permutex2var_epi8(m.quarter[2], shifted, m.quarter[3]);
    const __m512i open = _mm512_mask_blend_epi8(_mm512_movepi8_mask(shifted), low, high);
    return {block, _mm512_and_si512(open, _mm512_maskz_mov_epi8(kFreqBytes[phase] & live, block)),
            live};
}

MRV_WIDE inline uint32_t addLanes(__m512i lanes)
{
    const __m256i half =
        _mm256_add_epi64(_mm512_castsi512_si256(lanes), _mm512_extracti64x4_epi64(lanes, 1));
    __m128i quarter =
        _mm_add_epi64(_mm256_castsi256_si128(half), _mm256_extracti128_si256(half, 1));
    quarter = _mm_add_epi64(quarter, _mm_unpackhi_epi64(quarter, quarter));
    return uint32_t(_mm_cvtsi128_si32(quarter));
}

} // namespace

MRV_WIDE EscapeSums escapeSumsWide(const StateRecord* list, uint32_t count, uint8_t symbol,
                                   const uint8_t* mask)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(list);
    const WideMask wideMask = loadMask(mask);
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
        const WideBlock b = loadBlock(bytes, offset, size, phase, wideMask);
        if (searching) {
            const uint64_t hits =
                _mm512_mask_cmpeq_epi8_mask(kSymbolBytes[phase] & b.live, b.bytes, key);
            if (hits != 0) {
                const uint32_t h = uint32_t(__builtin_ctzll(hits));
                at = (offset + h) / uint32_t(sizeof(StateRecord));
                belowBytes = _bzhi_u64(~uint64_t(0), h);
                searching = false;
            }
        }
        below = _mm512_add_epi64(
            below, _mm512_sad_epu8(_mm512_maskz_mov_epi8(belowBytes, b.openFreqs), zero));
        total = _mm512_add_epi64(total, _mm512_sad_epu8(b.openFreqs, zero));
        if (at != count)
            belowBytes = 0;
        phase = phase == 2 ? 0 : phase + 1;
    }
    return {at, addLanes(below), addLanes(total)};
}

MRV_WIDE uint32_t escapeBlockSumsWide(const StateRecord* list, uint32_t count, const uint8_t* mask,
                                      uint32_t* blockSums)
{
    const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(list);
    const WideMask wideMask = loadMask(mask);
    const __m512i zero = _mm512_setzero_si512();
    const uint32_t size = count * uint32_t(sizeof(StateRecord));
    uint32_t total = 0;
    uint32_t phase = 0;
    for (uint32_t offset = 0; offset < size; offset += 64) {
        const WideBlock b = loadBlock(bytes, offset, size, phase, wideMask);
        const uint32_t sum = addLanes(_mm512_sad_epu8(b.openFreqs, zero));
        *blockSums++ = sum;
        total += sum;
        phase = phase == 2 ? 0 : phase + 1;
    }
    return total;
}

#else

bool wideEscapeSumsAvailable()
{
    return false;
}

EscapeSums escapeSumsWide(const StateRecord* list, uint32_t count, uint8_t symbol,
                          const uint8_t* mask)
{
    return escapeSumsPortable(list, count, symbol, mask);
}

uint32_t escapeBlockSumsWide(const StateRecord* list, uint32_t count, const uint8_t* mask,
                             uint32_t* blockSums)
{
    const uint32_t blocks = wideBlockCount(count);
    uint32_t total = 0;
    for (uint32_t b = 0; b < blocks; ++b) {
        const uint32_t last = b + 1 < blocks ? firstStateOfBlock(b + 1) : count;
        uint32_t sum = 0;
        for (uint32_t i = firstStateOfBlock(b); i < last; ++i)
            sum += list[i].freq & mask[list[i].symbol];
        blockSums[b] = sum;
        total += sum;
    }
    return total;
}

#endif
