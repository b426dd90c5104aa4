// The checksum field of a Windows program's optional header, computed as
// ImageHlp's CheckSumMappedFile does over the whole file: the 16-bit
// little-endian words summed with the carries folded back in (the checksum
// field itself counted as zero, an odd last byte as a word of its own), plus
// the file's length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/writer/archive_writer.h"

class PeChecksum {
public:
    explicit PeChecksum(size_t checksumAt) : checksumAt(checksumAt) {}
    void Add(const uint8_t* data, size_t count);
    uint32_t Finish() const;

private:
    size_t checksumAt;
    uint64_t position = 0;
    uint32_t sum = 0;
    uint8_t low = 0; // the first byte of a word not yet complete
};

uint32_t ComputePeChecksum(const Bytes& file, size_t checksumAt);

// The offset of the checksum field when the program carries a checksum
// (not 0), else 0: a linker that left it 0 claims none, and the loader only
// checks it for drivers and a few system libraries, so 0 stays 0.
size_t ChecksumFieldToKeep(const Bytes& program);

// Recomputes the checksum of a written file in place.
bool StampPeChecksum(const std::string& path, size_t checksumAt, std::string& error);
