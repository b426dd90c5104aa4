// Crc32Update against zlib's crc32 over the same 1 GiB buffer. Each mode
// fills the buffer the same way, so that hyperfine can compare whole runs;
// the program also prints the checksum pass alone, timed in-process.
#include <zlib.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/crc32.h"

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "ours";
    size_t size = argc > 2 ? strtoull(argv[2], nullptr, 10) : (size_t(1) << 30);
    std::vector<uint8_t> buffer(size);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        memcpy(&buffer[i], &state, 8);
    }
    auto start = std::chrono::steady_clock::now();
    std::clock_t cpuStart = std::clock();
    uint32_t crc = 0;
    if (strcmp(mode, "ours") == 0) {
        // In blocks of 32,768 bytes, as the data pump calls it.
        for (size_t at = 0; at < size; at += 32768)
            crc = Crc32Update(crc, &buffer[at],
                              static_cast<uint32_t>(size - at < 32768 ? size - at : 32768));
    } else if (strcmp(mode, "zlib") == 0) {
        uLong z = crc32(0L, Z_NULL, 0);
        for (size_t at = 0; at < size; at += 32768)
            z = crc32(z, &buffer[at], static_cast<uInt>(size - at < 32768 ? size - at : 32768));
        crc = static_cast<uint32_t>(z);
    } else if (strcmp(mode, "none") != 0) {
        fprintf(stderr, "usage: crc_speed ours|zlib|none [SIZE]\n");
        return 2;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Processor time too: on a shared machine it is the steadier figure.
    double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    printf("%s crc=%08x wall %.3f s %.2f GB/s cpu %.3f s %.2f GB/s\n", mode, crc, seconds,
           size / seconds / 1e9, cpuSeconds, size / cpuSeconds / 1e9);
    return 0;
}
