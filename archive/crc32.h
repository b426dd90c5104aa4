// The standard CRC-32 (reflected polynomial 0xEDB88320, as in zip and zlib).
#pragma once

#include <cstdint>

// Continues `crc` over `count` bytes. A running value starts at 0 and the
// value after the last block is the CRC of all of them. Null bytes give 0.
// Runs of 64 bytes or more are folded with carry-less multiplication when the
// processor has it, anything else goes through the tables.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, uint32_t count);

// The ways Crc32Update can take, each with its contract, so that the tests
// reach every one the processor running them allows, whichever it would pick.
uint32_t Crc32UpdateTables(uint32_t crc, const uint8_t* bytes, uint32_t count);
// Only when Crc32FoldingAvailable(): PCLMULQDQ (both always false off x86).
uint32_t Crc32UpdateFolding(uint32_t crc, const uint8_t* bytes, uint32_t count);
bool Crc32FoldingAvailable();
// Only when Crc32WideFoldingAvailable(): VPCLMULQDQ on 512-bit registers that
// the system saves.
uint32_t Crc32UpdateWideFolding(uint32_t crc, const uint8_t* bytes, uint32_t count);
bool Crc32WideFoldingAvailable();
