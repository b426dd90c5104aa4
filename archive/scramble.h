// The byte scrambling of an entry's stored data: an 8-byte key made from a
// password, undone per input chunk by the reader and applied by the writers.
#pragma once

#include <cstdint>

enum {
    kScrambleKeySize = 8,
    kPasswordSize = 256, // the bytes of a password the key is made from
};

// The key of `password` (zero-terminated, at most `limit` bytes read). An
// empty password gives a key of zeros.
void DeriveKeyFromPassword(const char* password, uint32_t limit, uint8_t key[kScrambleKeySize]);

// Undoes the scrambling of `length` bytes in place. Position 0 of `chunk` is
// taken as a stored-data position that is a multiple of 8, as every chunk
// the reader loads starts at one.
void UnscrambleChunk(const uint8_t key[kScrambleKeySize], uint8_t* chunk, uint32_t length);

// The inverse, for writers: scrambles `length` bytes in place, `data[0]`
// being the byte at `position` in the entry's whole stored data (counted
// across its volume parts), so that a stream can be scrambled piece by piece.
void ScrambleChunk(const uint8_t key[kScrambleKeySize], uint8_t* data, uint32_t length,
                   uint64_t position);
