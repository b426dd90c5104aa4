// The byte scrambling of an entry's stored data, as the reader undoes it: an
// 8-byte key made from a password, and for each stored byte at position i of
// the entry a XOR with key byte i mod 8 followed by a right rotation by
// i mod 8 bits. The self-extractor always reads with the empty password.
#pragma once

#include <cstdint>
#include <string>

struct ScrambleKey {
    uint8_t bytes[8];
};

ScrambleKey DeriveScrambleKey(const std::string& password);

// Scrambles `count` bytes in place; `position` is the stored-data offset of
// the first one within its entry.
void ScrambleBytes(const ScrambleKey& key, uint64_t position, uint8_t* data, size_t count);
