#include "tools/mrvpack/scramble.h"

static uint8_t RotateLeft(uint8_t value, unsigned bits)
{
    bits &= 7;
    return bits == 0 ? value : static_cast<uint8_t>((value << bits) | (value >> (8 - bits)));
}

static uint8_t RotateRight(uint8_t value, unsigned bits)
{
    return RotateLeft(value, (8 - (bits & 7)) & 7);
}

ScrambleKey DeriveScrambleKey(const std::string& password)
{
    ScrambleKey key = {};
    for (size_t i = 0; i < password.size() && password[i] != '\0'; ++i) {
        size_t j = i % 8;
        uint8_t v = static_cast<uint8_t>(key.bytes[j] + static_cast<uint8_t>(password[i]));
        // The reader's key comes from shifts of an 8-bit value by i mod 32:
        // positions 0..8 of every 32 rotate, the others clear the byte.
        key.bytes[j] = (i % 32) <= 8 ? RotateLeft(v, static_cast<unsigned>(i % 8)) : 0;
    }
    return key;
}

void ScrambleBytes(const ScrambleKey& key, uint64_t position, uint8_t* data, size_t count)
{
    for (size_t k = 0; k < count; ++k) {
        unsigned r = static_cast<unsigned>((position + k) % 8);
        data[k] = RotateRight(static_cast<uint8_t>(data[k] ^ key.bytes[r]), r);
    }
}
