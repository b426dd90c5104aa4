/*
 * Streams a file through a reused 1 MiB buffer, updating the CRC-32 and the byte count before it
 * hands each chunk to the callback. Reading ends at end of file, at a read error or at the
 * kMaxEntrySize cap. The last two only leave a warning; only a false from the callback makes the
 * read fail.
 */
#include "tools/mrvpack/file_chunks.h"

#include "archive/crc32.h"
#include "tools/mrvpack/packer.h"

bool ReadFileChunks(FILE* input, const std::string& nativePath, std::vector<uint8_t>& buffer,
                    const std::function<bool(const uint8_t*, size_t)>& take, FileRead& read)
{
    static const size_t kReadSize = 1 << 20;
    buffer.resize(kReadSize);
    read = FileRead();
    for (;;) {
        size_t want = kReadSize;
        // Near the cap, the last read is shortened so that read.bytes lands exactly on
        // kMaxEntrySize. The next pass then has want 0.
        if (kMaxEntrySize - read.bytes < want)
            want = static_cast<size_t>(kMaxEntrySize - read.bytes);
        size_t got = want == 0 ? 0 : fread(buffer.data(), 1, want, input);
        if (got > 0) {
            read.crc = Crc32Update(read.crc, buffer.data(), static_cast<uint32_t>(got));
            read.bytes += got;
            if (!take(buffer.data(), got))
                return false;
        }
        // Once the cap is reached, fgetc probes one more byte to tell a file that is exactly full
        // from one that grew.
        if (got < want || want == 0) {
            if (ferror(input))
                read.warning = "read error in " + nativePath + ": kept its first " +
                               std::to_string(read.bytes) + " bytes";
            else if (want == 0 && fgetc(input) != EOF)
                read.warning = nativePath + " grew past 4 GiB while being packed: kept its first " +
                               std::to_string(read.bytes) + " bytes";
            return true;
        }
    }
}
