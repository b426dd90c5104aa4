// The headers of a Windows program (PE32 or PE32+) read from its bytes: the
// alignments and sizes of the optional header, its data directories, and
// each section's place in the file and in memory, with the file offsets of
// the fields that a rewrite of the last section has to update.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writer/archive_writer.h"

struct PeSection {
    std::string name;
    uint32_t virtualSize = 0;
    uint32_t virtualAddress = 0;
    uint32_t rawSize = 0;
    uint32_t rawOffset = 0;
    uint32_t characteristics = 0;
    size_t headerAt = 0; // file offset of its 40-byte section header
};

struct PeImage {
    size_t optionalAt = 0; // file offset of the optional header
    bool plus = false;     // PE32+ (64-bit)
    uint32_t sectionAlignment = 0;
    uint32_t fileAlignment = 0;
    uint32_t sizeOfImage = 0;
    uint32_t sizeOfHeaders = 0;
    uint32_t checksum = 0;
    uint32_t directoryCount = 0;
    size_t directoriesAt = 0; // file offset of the first data directory
    std::vector<PeSection> sections;

    // Offsets of single fields, for rewriting them.
    size_t InitializedDataAt() const { return optionalAt + 8; }
    size_t SizeOfImageAt() const { return optionalAt + 56; }
    size_t ChecksumAt() const { return optionalAt + 64; }
    size_t DirectoryAt(uint32_t index) const { return directoriesAt + 8 * index; }
};

// Data directory indexes.
const uint32_t kResourceDirectory = 2;
const uint32_t kSecurityDirectory = 4;
const uint32_t kRelocationDirectory = 5;

// False with a reason when the bytes are not a program whose headers and
// section table lie inside them with sound alignments.
bool ReadPeImage(const Bytes& file, PeImage& image, std::string& error);

// The data directory's address and size (0, 0 when the program has fewer).
void ReadDirectory(const Bytes& file, const PeImage& image, uint32_t index, uint32_t& rva,
                   uint32_t& size);

uint32_t AlignUp(uint32_t value, uint32_t alignment);
