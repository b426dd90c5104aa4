// CRC-32, from the bit loop to eight bytes per step.
//
// The bitwise form shifts the register right once per data bit and XORs in
// the polynomial when the bit falling out is 1. Since that is linear, the
// eight steps of one byte collapse into one look-up of a 256-entry table
// indexed by (register XOR byte) & 0xFF: crc = table0[(crc ^ b) & 0xFF] ^ (crc >> 8).
//
// Slicing-by-8 carries that further: XOR eight data bytes into the register
// at once (four of them land in it, four beyond it) and look each of the
// eight bytes up in a table that already accounts for the zero bytes it
// still has to pass through (table k: k more bytes to go). The eight
// look-ups are independent, so the processor overlaps them instead of
// waiting for one before the next as the byte loop does.
//
// One such chain still waits on its own result every eight bytes. Since the
// update is linear, a long run is cut into four lanes whose CRCs are taken
// side by side (all but the first starting from 0) and then joined:
// crc(A B) = crc(A) * x^(8|B|) + crc(B) modulo the polynomial. The factor for
// one lane's length is generated with the tables.
//
// The data is taken byte by byte until the pointer is 4-byte aligned, then
// eight bytes per step; the few bytes left over are taken byte by byte.
//
// On processors with carry-less multiplication, runs long enough for it are
// folded instead (archive/crc32_fold.cpp, several times faster), and the
// tables take what it leaves.
#include "archive/crc32.h"

#include "archive/crc32_tables.h"

#ifdef MRV_CRC32_TABLES_AT_RUN_TIME
// The self-extractor stub is copied in front of every archive: it computes
// the 8 KB of tables at its first use instead of carrying them in its file.
static uint32_t filledTables[8][256];
static bool tablesFilled = false;
static const uint32_t (&tables)[8][256] = filledTables;

static void FillTables()
{
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c >> 1) ^ ((c & 1) != 0 ? 0xEDB88320u : 0);
        filledTables[0][i] = c;
    }
    // Table k: one byte followed by k zero bytes.
    for (int k = 1; k < 8; ++k) {
        for (uint32_t i = 0; i < 256; ++i) {
            const uint32_t previous = filledTables[k - 1][i];
            filledTables[k][i] = filledTables[0][previous & 0xFF] ^ (previous >> 8);
        }
    }
    tablesFilled = true;
}
#else
static const uint32_t (&tables)[8][256] = kCrc32Tables;
#endif

static inline uint32_t LoadLittle32(const uint8_t* p)
{
    // Assembled byte by byte; compilers turn this into one load on
    // little-endian machines.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

static inline uint64_t LoadLittle64(const uint8_t* p)
{
    return static_cast<uint64_t>(LoadLittle32(p)) |
           (static_cast<uint64_t>(LoadLittle32(p + 4)) << 32);
}

static inline uint32_t StepEight(uint32_t c, const uint8_t* p)
{
    uint64_t w = LoadLittle64(p) ^ c;
    return tables[7][w & 0xFF] ^ tables[6][(w >> 8) & 0xFF] ^ tables[5][(w >> 16) & 0xFF] ^
           tables[4][(w >> 24) & 0xFF] ^ tables[3][(w >> 32) & 0xFF] ^ tables[2][(w >> 40) & 0xFF] ^
           tables[1][(w >> 48) & 0xFF] ^ tables[0][w >> 56];
}

// a * b modulo the polynomial, both in the reflected form (x^0 at the top bit).
static uint32_t MultiplyModPolynomial(uint32_t a, uint32_t b)
{
    uint32_t product = 0;
    for (uint32_t bit = 0x80000000u; bit != 0; bit >>= 1) {
        if ((a & bit) != 0)
            product ^= b;
        b = (b >> 1) ^ ((b & 1) != 0 ? 0xEDB88320u : 0);
    }
    return product;
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    // (the folding sends runs too short for it back to the tables itself)
    if (Crc32WideFoldingAvailable())
        return Crc32UpdateWideFolding(crc, bytes, count);
    if (Crc32FoldingAvailable())
        return Crc32UpdateFolding(crc, bytes, count);
    return Crc32UpdateTables(crc, bytes, count);
}

uint32_t Crc32UpdateTables(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    if (bytes == nullptr)
        return 0;
#ifdef MRV_CRC32_TABLES_AT_RUN_TIME
    if (!tablesFilled)
        FillTables();
#endif
    uint32_t c = ~crc;
    const uint8_t* p = bytes;
    while (count > 0 && (reinterpret_cast<uintptr_t>(p) & 3) != 0) {
        c = tables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
        --count;
    }
    while (count >= 4 * kCrc32LaneBytes) {
        const uint8_t* second = p + kCrc32LaneBytes;
        const uint8_t* third = p + 2 * kCrc32LaneBytes;
        const uint8_t* fourth = p + 3 * kCrc32LaneBytes;
        uint32_t c2 = 0;
        uint32_t c3 = 0;
        uint32_t c4 = 0;
        for (uint32_t at = 0; at < kCrc32LaneBytes; at += 8) {
            c = StepEight(c, p + at);
            c2 = StepEight(c2, second + at);
            c3 = StepEight(c3, third + at);
            c4 = StepEight(c4, fourth + at);
        }
        c = MultiplyModPolynomial(c, kCrc32LaneShift) ^ c2;
        c = MultiplyModPolynomial(c, kCrc32LaneShift) ^ c3;
        c = MultiplyModPolynomial(c, kCrc32LaneShift) ^ c4;
        p += 4 * kCrc32LaneBytes;
        count -= 4 * kCrc32LaneBytes;
    }
    while (count >= 8) {
        c = StepEight(c, p);
        p += 8;
        count -= 8;
    }
    while (count > 0) {
        c = tables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
        --count;
    }
    return ~c;
}
