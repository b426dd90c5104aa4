// One file's bytes as an entry takes them: read in chunks of 1 MiB, never
// past the format's largest entry, with their CRC-32.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

struct FileRead {
    uint32_t crc = 0;
    uint64_t bytes = 0;
    // Set when the file could not be read whole or grew past the largest
    // entry while it was read: what was read is kept.
    std::string warning;
};

// Hands each chunk to `take`; false from it stops the read and makes this
// false. `buffer` is the caller's, reused from file to file.
bool ReadFileChunks(FILE* input, const std::string& nativePath, std::vector<uint8_t>& buffer,
                    const std::function<bool(const uint8_t*, size_t)>& take, FileRead& read);
