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
// The data is taken byte by byte until the pointer is 4-byte aligned, then
// eight bytes per step; the few bytes left over are taken byte by byte.
#include "archive/crc32.h"

#include "archive/crc32_tables.h"

static inline uint32_t LoadLittle32(const uint8_t* p)
{
    // Assembled byte by byte; compilers turn this into one load on
    // little-endian machines.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count)
{
    if (bytes == nullptr)
        return 0;
    uint32_t c = ~crc;
    const uint8_t* p = bytes;
    while (count > 0 && (reinterpret_cast<uintptr_t>(p) & 3) != 0) {
        c = kCrc32Tables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
        --count;
    }
    while (count >= 8) {
        uint32_t low = c ^ LoadLittle32(p);
        uint32_t high = LoadLittle32(p + 4);
        c = kCrc32Tables[7][low & 0xFF] ^ kCrc32Tables[6][(low >> 8) & 0xFF] ^
            kCrc32Tables[5][(low >> 16) & 0xFF] ^ kCrc32Tables[4][low >> 24] ^
            kCrc32Tables[3][high & 0xFF] ^ kCrc32Tables[2][(high >> 8) & 0xFF] ^
            kCrc32Tables[1][(high >> 16) & 0xFF] ^ kCrc32Tables[0][high >> 24];
        p += 8;
        count -= 8;
    }
    while (count > 0) {
        c = kCrc32Tables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
        --count;
    }
    return ~c;
}
