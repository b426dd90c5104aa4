// The standard CRC-32 (reflected polynomial 0xEDB88320, as in zip and zlib).
#pragma once

#include <cstdint>

// Continues `crc` over `count` bytes. A running value starts at 0 and the
// value after the last block is the CRC of all of them. Null bytes give 0.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count);
