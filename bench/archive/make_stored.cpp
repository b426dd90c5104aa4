// Writes a plain archive holding one stored entry of SIZE bytes of
// pseudo-random data (never held in memory whole), and that data alone as
// a plain file for the copy to compare with.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "archive/crc32.h"
#include "tools/writer/archive_writer.h"

// Advances a xorshift state once per 8 bytes and stores it low byte first, so block.size() must be
// a multiple of 8, as 1 MiB is.
static void Fill(std::vector<uint8_t>& block, uint64_t& state)
{
    for (size_t i = 0; i < block.size(); i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        for (int k = 0; k < 8; ++k)
            block[i + k] = static_cast<uint8_t>(state >> (8 * k));
    }
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: make_stored SIZE ARCHIVE PLAINFILE\n");
        return 2;
    }
    uint64_t size = strtoull(argv[1], nullptr, 10);
    const size_t kBlock = 1 << 20;
    // The sizes go into 32-bit header fields, and a multiple of 1 MiB keeps every block full. A
    // SIZE of 0 passes and gives an empty entry.
    if (size % kBlock != 0 || size > 0xFFFFFFFFull) {
        fprintf(stderr, "SIZE must be a multiple of 1 MiB below 4 GiB\n");
        return 2;
    }
    std::vector<uint8_t> block(kBlock);
    uint64_t state = 88172645463325252ull;
    uint32_t crc = 0;
    // This first pass keeps only the CRC, because the header must carry it before any data is
    // written.
    for (uint64_t done = 0; done < size; done += kBlock) {
        Fill(block, state);
        crc = Crc32Update(crc, block.data(), kBlock);
    }

    ArchiveWriter writer;
    WriterEntry entry;
    entry.name = "data.bin";
    entry.useStored = true; // the data follows the header, written below
    entry.useStoredSize = true;
    entry.storedSize = static_cast<uint32_t>(size);
    entry.useUnpackedSize = true;
    entry.unpackedSize = static_cast<uint32_t>(size);
    entry.useCrc = true;
    entry.crc = crc;
    writer.Add(entry);
    // The end record must follow the data, so the writer stops after the header and PutEndRecord
    // adds the end record last.
    writer.writeEndRecord = false;
    Bytes head;
    if (!writer.Build(head))
        return 1;

    FILE* archive = fopen(argv[2], "wb");
    FILE* plain = fopen(argv[3], "wb");
    if (archive == nullptr || plain == nullptr)
        return 1;
    fwrite(head.data(), 1, head.size(), archive);
    // Reseeding with the same value replays the first pass's bytes, so the stored data matches the
    // CRC computed above.
    state = 88172645463325252ull;
    for (uint64_t done = 0; done < size; done += kBlock) {
        Fill(block, state);
        fwrite(block.data(), 1, kBlock, archive);
        fwrite(block.data(), 1, kBlock, plain);
    }
    Bytes end;
    PutEndRecord(end);
    fwrite(end.data(), 1, end.size(), archive);
    bool closed = fclose(archive) == 0;
    // Both files are closed even when the first close fails; either failure makes the exit code 1.
    closed = fclose(plain) == 0 && closed;
    return closed ? 0 : 1;
}
