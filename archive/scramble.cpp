#include "archive/scramble.h"

namespace {

uint8_t RotateLeft(uint8_t value, uint32_t bits)
{
    bits &= 7;
    return bits == 0 ? value : static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}

uint8_t RotateRight(uint8_t value, uint32_t bits)
{
    return RotateLeft(value, 8 - (bits & 7));
}

} // namespace

void DeriveKeyFromPassword(const char* password, uint32_t limit, uint8_t key[kScrambleKeySize])
{
    for (int j = 0; j < kScrambleKeySize; ++j)
        key[j] = 0;
    if (password == nullptr)
        return;
    for (uint32_t i = 0; i < limit && password[i] != '\0'; ++i) {
        uint32_t j = i % kScrambleKeySize;
        uint8_t v = static_cast<uint8_t>(key[j] + static_cast<uint8_t>(password[i]));
        // The archiver forms the byte from two shifts by i mod 32 and
        // (8 - i) mod 32, and any shift of 8 or more empties it: positions
        // 0 to 8 of every 32 rotate, the others clear the key byte.
        key[j] = i % 32 <= 8 ? RotateLeft(v, i % 8) : 0;
    }
}

void UnscrambleChunk(const uint8_t key[kScrambleKeySize], uint8_t* chunk, uint32_t length)
{
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t r = i % kScrambleKeySize;
        chunk[i] = static_cast<uint8_t>(RotateLeft(chunk[i], r) ^ key[r]);
    }
}

void ScrambleChunk(const uint8_t key[kScrambleKeySize], uint8_t* data, uint32_t length,
                   uint64_t position)
{
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t r = static_cast<uint32_t>((position + i) % kScrambleKeySize);
        data[i] = RotateRight(static_cast<uint8_t>(data[i] ^ key[r]), r);
    }
}
