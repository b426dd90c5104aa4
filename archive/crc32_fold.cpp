// CRC-32 by folding with carry-less multiplication (PCLMULQDQ, and
// VPCLMULQDQ on AVX-512 where the processor and the system allow it).
//
// Over GF(2), taking n message bits M into the register R leaves
// R * x^n + M * x^32 modulo P (the first bit is the highest power). So the
// register after any stretch of data depends only on that data's remainder
// modulo P, and a 128-bit block A can stand for everything read so far: the
// register is then A * x^32 mod P, which is what the table code leaves when
// it reads A's 16 bytes starting from a zero register. The starting register
// itself joins in by being XORed into the first 32 bits of the first block.
//
// When the next block B arrives, A moves 128 bits up: A' = A * x^128 + B.
// Split A into halves, A = H * x^64 + L; then modulo P
//     A * x^128 = H * x^192 + L * x^128 == H * (x^192 mod P) + L * (x^128 mod P),
// each a carry-less product of a 64-bit half and a 32-bit remainder, under
// 128 bits: A' stays one block wide, and nothing is reduced until the end.
// One block folded onto the next waits for a multiply every 16 bytes, so the
// data is dealt out in turn to four blocks folded side by side, each jumping
// 512 bits over the other three (x^576 and x^512 in place of x^192 and
// x^128); at the end they are folded onto the last by their distances from
// it. The wide form does the same with four 512-bit registers of four blocks
// each, sixteen blocks jumping 2048 bits: on a Zen 4 it ran four times as
// fast as the narrow one over data in the cache, where more narrow lanes
// gained nothing (bench/archive/README.md).
//
// All of this in the reflected order of the zip CRC: bit 0 of byte 0 is the
// highest power, so a little-endian load of 16 bytes puts x^127 in bit 0 and
// x^0 in bit 127, H in the low quadword and L in the high one. The carry-less
// product of two 64-bit values in that order is their product in the 128-bit
// order times x (the top bit of the result, x^0, is always 0); a reflected
// 32-bit remainder (x^31 in bit 0) put in the low half of a quadword counts
// another x^32. Hence each multiplier is x^(e - 33) mod P where x^e is the
// power wanted.
#include "archive/crc32.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <atomic>

#include "platform/common/cpu_state.h"

namespace {

// The multiply needs only PCLMULQDQ and SSE2; SSE4.1 comes with it on every
// processor that has it, and lets the compiler pick from a wider set.
#define MRV_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))
#define MRV_WIDE_FOLD_TARGET __attribute__((target("pclmul,sse4.1,avx512f,vpclmulqdq")))

// Windows may call into a 32-bit program (a window procedure, a thread's
// entry) with the stack aligned to 4 bytes, where GCC's vector code assumes
// 16: each folding loop realigns it on entry, for itself and what it calls.
#if defined(__i386__)
#define MRV_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define MRV_REALIGN_STACK
#endif

constexpr uint32_t kPolynomial = 0xEDB88320u;

// x^n mod P, reflected: x^0 is the top bit and each step multiplies by x.
constexpr uint32_t PowerOfX(uint32_t n)
{
    uint32_t r = 0x80000000u;
    for (; n > 0; --n)
        r = (r >> 1) ^ ((r & 1) != 0 ? kPolynomial : 0);
    return r;
}

// The multipliers that carry a block `bits` further: its first half (H, in
// the low quadword) is 64 bits further from the end than its second.
struct Jump {
    uint32_t first;
    uint32_t second;
};

constexpr Jump JumpOf(uint32_t bits)
{
    return Jump{PowerOfX(bits + 64 - 33), PowerOfX(bits - 33)};
}

constexpr uint32_t kBlockBits = 128;
constexpr Jump kJump1 = JumpOf(kBlockBits);
constexpr Jump kJump2 = JumpOf(2 * kBlockBits);
constexpr Jump kJump3 = JumpOf(3 * kBlockBits);
constexpr Jump kJump4 = JumpOf(4 * kBlockBits);
constexpr Jump kJump12 = JumpOf(12 * kBlockBits);
constexpr Jump kJump8 = JumpOf(8 * kBlockBits);
constexpr Jump kJump16 = JumpOf(16 * kBlockBits);

// Shorter runs stay with the tables: four blocks to start the lanes, and
// below that the folding's fixed cost outweighs what it saves.
constexpr uint32_t kFoldFrom = 64;
// The wide form starts its sixteen lanes at once.
constexpr uint32_t kWideFoldFrom = 256;

MRV_FOLD_TARGET inline __m128i Multipliers(Jump jump)
{
    return _mm_set_epi32(0, static_cast<int>(jump.second), 0, static_cast<int>(jump.first));
}

MRV_FOLD_TARGET inline __m128i Load(const uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// `block` moved on by the jump whose multipliers are `k`.
MRV_FOLD_TARGET inline __m128i Carry(__m128i block, __m128i k)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, k, 0x00),
                         _mm_clmulepi64_si128(block, k, 0x11));
}

// Joins four lanes of consecutive blocks, folds in what whole blocks remain
// up to `end` and leaves the result in `folded`.
MRV_FOLD_TARGET inline void FinishBlocks(__m128i x0, __m128i x1, __m128i x2, __m128i x3,
                                         const uint8_t* p, const uint8_t* end,
                                         uint8_t (&folded)[16])
{
    const __m128i jump1 = Multipliers(kJump1);
    __m128i x =
        _mm_xor_si128(_mm_xor_si128(Carry(x0, Multipliers(kJump3)), Carry(x1, Multipliers(kJump2))),
                      _mm_xor_si128(Carry(x2, jump1), x3));
    for (; p != end; p += 16)
        x = _mm_xor_si128(Carry(x, jump1), Load(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), x);
}

// Folds the whole 16-byte blocks of p[0, count), count >= kFoldFrom, taken
// from register c, into `folded`; returns the bytes used.
MRV_FOLD_TARGET MRV_REALIGN_STACK uint32_t FoldBlocks(uint32_t c, const uint8_t* p, uint32_t count,
                                                      uint8_t (&folded)[16])
{
    const uint8_t* const end = p + (count & ~15u);
    __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
    __m128i x1 = Load(p + 16);
    __m128i x2 = Load(p + 32);
    __m128i x3 = Load(p + 48);
    p += 64;
    const __m128i jump4 = Multipliers(kJump4);
    while (end - p >= 64) {
        x0 = _mm_xor_si128(Carry(x0, jump4), Load(p));
        x1 = _mm_xor_si128(Carry(x1, jump4), Load(p + 16));
        x2 = _mm_xor_si128(Carry(x2, jump4), Load(p + 32));
        x3 = _mm_xor_si128(Carry(x3, jump4), Load(p + 48));
        p += 64;
    }
    FinishBlocks(x0, x1, x2, x3, p, end, folded);
    return count & ~15u;
}

// The same multipliers for each of the four blocks of a register.
MRV_WIDE_FOLD_TARGET inline __m512i WideMultipliers(Jump jump)
{
    return _mm512_set4_epi32(0, static_cast<int>(jump.second), 0, static_cast<int>(jump.first));
}

// Block i of a register. (The zero-masked form with every block kept: GCC 12
// warns about the undefined filler of the unmasked one, which its cast to
// the low block also uses.)
#define MRV_BLOCK_OF(x, i) _mm512_maskz_extracti32x4_epi32(0xF, (x), (i))

MRV_WIDE_FOLD_TARGET inline __m512i Carry(__m512i blocks, __m512i k)
{
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(blocks, k, 0x00),
                            _mm512_clmulepi64_epi128(blocks, k, 0x11));
}

// blocks * k + next in one pass: ternary logic 0x96 is the XOR of all three.
MRV_WIDE_FOLD_TARGET inline __m512i CarryOnto(__m512i blocks, __m512i k, const uint8_t* next)
{
    return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(blocks, k, 0x00),
                                     _mm512_clmulepi64_epi128(blocks, k, 0x11),
                                     _mm512_loadu_si512(next), 0x96);
}

// FoldBlocks with four blocks to a register, for count >= kWideFoldFrom.
MRV_WIDE_FOLD_TARGET MRV_REALIGN_STACK uint32_t WideFoldBlocks(uint32_t c, const uint8_t* p,
                                                               uint32_t count,
                                                               uint8_t (&folded)[16])
{
    const uint8_t* const end = p + (count & ~15u);
    // (only the lowest 32 bits set: the rest of the register must be zero)
    __m512i x0 =
        _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_maskz_set1_epi32(1, static_cast<int>(c)));
    __m512i x1 = _mm512_loadu_si512(p + 64);
    __m512i x2 = _mm512_loadu_si512(p + 128);
    __m512i x3 = _mm512_loadu_si512(p + 192);
    p += 256;
    const __m512i jump16 = WideMultipliers(kJump16);
    while (end - p >= 256) {
        x0 = CarryOnto(x0, jump16, p);
        x1 = CarryOnto(x1, jump16, p + 64);
        x2 = CarryOnto(x2, jump16, p + 128);
        x3 = CarryOnto(x3, jump16, p + 192);
        p += 256;
    }
    // Each block of x0 is twelve blocks before its match in x3, and so on.
    const __m512i jump4 = WideMultipliers(kJump4);
    __m512i x =
        _mm512_ternarylogic_epi64(Carry(x0, WideMultipliers(kJump12)),
                                  Carry(x1, WideMultipliers(kJump8)), Carry(x2, jump4), 0x96);
    x = _mm512_xor_si512(x, x3);
    for (; end - p >= 64; p += 64)
        x = CarryOnto(x, jump4, p);
    FinishBlocks(MRV_BLOCK_OF(x, 0), MRV_BLOCK_OF(x, 1), MRV_BLOCK_OF(x, 2), MRV_BLOCK_OF(x, 3), p,
                 end, folded);
    return count & ~15u;
}

enum Level : unsigned char { kUnknown, kTables, kFolding, kWideFolding };

Level ProcessorLevel()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_PCLMUL) == 0 ||
        (ecx & bit_SSE4_1) == 0)
        return kTables;
    if (!Avx512StateEnabled())
        return kFolding;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0 || (ebx & bit_AVX512F) == 0 ||
        (ecx & bit_VPCLMULQDQ) == 0)
        return kFolding;
    return kWideFolding;
}

Level KnownLevel()
{
    // Asked once; threads racing here all store the same answer.
    static std::atomic<unsigned char> known{kUnknown};
    unsigned char level = known.load(std::memory_order_relaxed);
    if (level == kUnknown) {
        level = ProcessorLevel();
        known.store(level, std::memory_order_relaxed);
    }
    return static_cast<Level>(level);
}

// The running value after the folded block and then `rest`. The block is
// read from a zero register, which is a running value of 0xFFFFFFFF (the
// value is the register inverted).
uint32_t FinishRun(const uint8_t (&folded)[16], const uint8_t* rest, uint32_t restCount)
{
    return Crc32UpdateTables(Crc32UpdateTables(0xFFFFFFFFu, folded, 16), rest, restCount);
}

} // namespace

bool Crc32FoldingAvailable()
{
    return KnownLevel() >= kFolding;
}

bool Crc32WideFoldingAvailable()
{
    return KnownLevel() >= kWideFolding;
}

uint32_t Crc32UpdateFolding(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    if (bytes == nullptr || count < kFoldFrom)
        return Crc32UpdateTables(crc, bytes, count);
    uint8_t folded[16];
    const uint32_t used = FoldBlocks(~crc, bytes, count, folded);
    return FinishRun(folded, bytes + used, count - used);
}

uint32_t Crc32UpdateWideFolding(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    if (bytes == nullptr || count < kWideFoldFrom)
        return Crc32UpdateFolding(crc, bytes, count);
    uint8_t folded[16];
    const uint32_t used = WideFoldBlocks(~crc, bytes, count, folded);
    return FinishRun(folded, bytes + used, count - used);
}

#else

bool Crc32FoldingAvailable()
{
    return false;
}

bool Crc32WideFoldingAvailable()
{
    return false;
}

uint32_t Crc32UpdateFolding(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    return Crc32UpdateTables(crc, bytes, count);
}

uint32_t Crc32UpdateWideFolding(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    return Crc32UpdateTables(crc, bytes, count);
}

#endif
