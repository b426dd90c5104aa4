/*
 * Streams bytes through PeChecksum to get a Windows program's checksum, either over bytes held in
 * memory or by reading a written file back and storing the result into its checksum field;
 * ChecksumFieldToKeep tells whether a stub's field is worth recomputing at all.
 */
#include "tools/mrvpack/pe_checksum.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/mrvpack/pack_system.h"
#include "tools/mrvpack/pe_image.h"

void PeChecksum::Add(const uint8_t* data, size_t count)
{
    for (size_t i = 0; i < count; ++i, ++position) {
        // Unsigned wrap makes position - checksumAt small only for the four field bytes, so just
        // those count as zero; before the field the difference is huge.
        uint8_t byte = position - checksumAt < 4 ? 0 : data[i];
        if ((position & 1) == 0) {
            low = byte;
            continue;
        }
        sum += static_cast<uint32_t>(low | byte << 8);
        // Folding after each word keeps sum within 16 bits. Example: bytes 01 02 03 give the word
        // 0x0201, Finish adds the odd 0x03 for 0x0204, plus the length 3 for 0x0207.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
}

uint32_t PeChecksum::Finish() const
{
    uint32_t total = sum;
    if ((position & 1) != 0) {
        total += low;
        total = (total & 0xFFFF) + (total >> 16);
    }
    return static_cast<uint32_t>(total + position);
}

uint32_t ComputePeChecksum(const Bytes& file, size_t checksumAt)
{
    PeChecksum checksum(checksumAt);
    checksum.Add(file.data(), file.size());
    return checksum.Finish();
}

size_t ChecksumFieldToKeep(const Bytes& program)
{
    PeImage image;
    std::string ignored;
    if (program.empty() || !ReadPeImage(program, image, ignored) || image.checksum == 0)
        return 0;
    return image.ChecksumAt();
}

bool StampPeChecksum(const std::string& path, size_t checksumAt, std::string& error)
{
    FILE* file = fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        error = "cannot reopen " + path + ": " + strerror(errno);
        return false;
    }
    PeChecksum checksum(checksumAt);
    std::vector<uint8_t> buffer(1 << 20);
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), file)) > 0)
        checksum.Add(buffer.data(), got);
    bool ok = ferror(file) == 0;
    uint32_t value = checksum.Finish();
    uint8_t field[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    // The seek also switches the update-mode stream from reading to writing, which such a stream
    // requires between the two.
    ok = ok && SeekFile(file, checksumAt) && fwrite(field, 1, 4, file) == 4;
    // fclose runs even after an earlier failure, and its result joins the others.
    ok = fclose(file) == 0 && ok;
    if (!ok)
        error = "cannot write the program checksum of " + path;
    return ok;
}
