/*
 * Reads a program's PE pointer, file header, optional header and section table from its bytes,
 * checking each offset against the file size with Inside before Get16 or Get32 reads there.
 * PeImage receives both the values and the offsets needed to rewrite them, and ReadDirectory then
 * reads single data directories within the count ReadPeImage clamped.
 */
#include "tools/mrvpack/pe_image.h"

#include "tools/mrvpack/byte_fields.h"

namespace {

const uint32_t kPeSignature = 0x00004550; // "PE\0\0"
const size_t kFileHeaderSize = 20;
const size_t kSectionHeaderSize = 40;

bool PowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

// alignment must be a power of two; for example AlignUp(1000, 512) is 1024 and AlignUp(1024, 512)
// stays 1024.
uint32_t AlignUp(uint32_t value, uint32_t alignment)
{
    return (value + alignment - 1) & ~(alignment - 1);
}

bool ReadPeImage(const Bytes& file, PeImage& image, std::string& error)
{
    // Reset first so that no field of an earlier image survives.
    image = PeImage();
    if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') {
        error = "not a Windows program (no MZ header)";
        return false;
    }
    // Offset 0x3C of the MZ header holds the file offset of the PE signature, which the 20-byte
    // file header follows.
    const size_t header = Get32(file, 0x3C);
    if (!Inside(file.size(), header, 4 + kFileHeaderSize) || Get32(file, header) != kPeSignature) {
        error = "not a Windows program (no PE header)";
        return false;
    }
    const size_t fileHeader = header + 4;
    const uint16_t sectionCount = Get16(file, fileHeader + 2);
    const uint16_t optionalSize = Get16(file, fileHeader + 16);
    image.optionalAt = fileHeader + kFileHeaderSize;
    if (!Inside(file.size(), image.optionalAt, optionalSize) || optionalSize < 2) {
        error = "the program's optional header is cut short";
        return false;
    }
    size_t directories;
    // The magic word chooses where the data directories begin inside the optional header, 96 bytes
    // in for PE32 and 112 for PE32+; the directory count is the field just before them.
    switch (Get16(file, image.optionalAt)) {
    case 0x10B:
        directories = 96;
        break;
    case 0x20B:
        image.plus = true;
        directories = 112;
        break;
    default:
        error = "the program is neither PE32 nor PE32+";
        return false;
    }
    if (optionalSize < directories) {
        error = "the program's optional header is cut short";
        return false;
    }
    // The fields read here sit at the same offsets in both kinds.
    const size_t at = image.optionalAt;
    image.sectionAlignment = Get32(file, at + 32);
    image.fileAlignment = Get32(file, at + 36);
    image.sizeOfImage = Get32(file, at + 56);
    image.sizeOfHeaders = Get32(file, at + 60);
    image.checksum = Get32(file, at + 64);
    image.directoryCount = Get32(file, at + directories - 4);
    image.directoriesAt = at + directories;
    // The claimed count is cut to what the optional header holds: 224 bytes of PE32 leave (224 -
    // 96) / 8 = 16 directories.
    if ((optionalSize - directories) / 8 < image.directoryCount)
        image.directoryCount = static_cast<uint32_t>((optionalSize - directories) / 8);
    // Alignments must be powers of two, since AlignUp masks with them.
    if (!PowerOfTwo(image.fileAlignment) || !PowerOfTwo(image.sectionAlignment) ||
        image.fileAlignment < 512 || image.fileAlignment > 65536 ||
        image.sectionAlignment < image.fileAlignment) {
        error = "the program's file or section alignment is unusual";
        return false;
    }
    const size_t table = image.optionalAt + optionalSize;
    if (!Inside(file.size(), table, sectionCount * kSectionHeaderSize) ||
        table + sectionCount * kSectionHeaderSize > image.sizeOfHeaders) {
        error = "the program's section table is cut short";
        return false;
    }
    for (uint16_t i = 0; i < sectionCount; ++i) {
        PeSection section;
        section.headerAt = table + i * kSectionHeaderSize;
        const char* name = reinterpret_cast<const char*>(&file[section.headerAt]);
        size_t length = 0;
        // A name fills all eight bytes without a NUL when it is exactly eight long.
        while (length < 8 && name[length] != '\0')
            ++length;
        section.name.assign(name, length);
        section.virtualSize = Get32(file, section.headerAt + 8);
        section.virtualAddress = Get32(file, section.headerAt + 12);
        section.rawSize = Get32(file, section.headerAt + 16);
        section.rawOffset = Get32(file, section.headerAt + 20);
        section.characteristics = Get32(file, section.headerAt + 36);
        // Every section's raw bytes must lie inside the file for the image to be accepted.
        if (!Inside(file.size(), section.rawOffset, section.rawSize)) {
            error = "the program's section " + section.name + " lies past the end of the file";
            return false;
        }
        image.sections.push_back(section);
    }
    return true;
}

void ReadDirectory(const Bytes& file, const PeImage& image, uint32_t index, uint32_t& rva,
                   uint32_t& size)
{
    rva = size = 0;
    // Indexes at or past the clamped count give 0, 0, so each read stays inside the optional
    // header.
    if (index >= image.directoryCount)
        return;
    rva = Get32(file, image.DirectoryAt(index));
    size = Get32(file, image.DirectoryAt(index) + 4);
}
