// ppmdtool: encodes a file to a raw stream or a .pmd file, and decodes a raw
// stream, with the project's coder. For the oracle script and the benchmarks.
//
//   ppmdtool e ORDER MIB IN OUT        raw stream
//   ppmdtool p ORDER MIB IN OUT        .pmd file (for 7zz)
//   ppmdtool d ORDER MIB IN OUT [LIMIT] decode a raw stream
//   ppmdtool c ORDER MIB OUT IN...     several entries sharing one model, raw
//                                     streams each prefixed by its u32 size
//   ppmdtool dc ORDER MIB IN OUTPREFIX  decode such a file: OUTPREFIX.N
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decoder/decode_entry.h"
#include "decoder/encode_entry.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)
// Model blocks on 2 MiB boundaries with transparent huge pages asked for:
// a model of hundreds of MiB touched at random otherwise spends much of its
// time on address-translation misses. (7-Zip does the same for its model.)
constexpr size_t kHugePage = size_t(2) << 20;

// Maps one huge page more than asked, rounds the start up to a 2 MiB boundary and unmaps the slack
// on both sides, so exactly `bytes` stay mapped at an aligned address. For example, with a map at
// 0x7f0000100000, aligned is 0x7f0000200000; 1 MiB is cut from the head and the remaining 1 MiB
// from the tail.
void* allocateHuge(size_t bytes)
{
    size_t span = bytes + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned != start)
        munmap(raw, aligned - start);
    uintptr_t tail = aligned + bytes;
    if (start + span != tail)
        munmap(reinterpret_cast<void*>(tail), start + span - tail);
    // Only a request: the kernel may still back the block with small pages, and its result is not
    // checked.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}
// The block and size are those allocateHuge returned, and no slack is left around it, so a plain
// munmap frees it all.
void releaseHuge(void* block, size_t bytes)
{
    munmap(block, bytes);
}
const HeapMemorySource kHugePages = {allocateHuge, releaseHuge};
#endif

class FileSink : public ByteSink {
public:
    explicit FileSink(FILE* f) : file(f) {}
    bool PutBytes(const uint8_t* data, size_t count) override
    {
        return std::fwrite(data, 1, count, file) == count;
    }
    FILE* file;
};

class MemorySink : public ByteSink {
public:
    bool PutBytes(const uint8_t* data, size_t count) override
    {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }
    std::vector<uint8_t> bytes;
};

// Feeds the decoder from a file and writes its output back to a file, reading no more than
// inputLeft bytes of input.
class FileIo : public EntryDataIo {
public:
    FILE* in = nullptr;
    FILE* out = nullptr;
    // UINT64_MAX means no cap. The dc mode sets it to one entry's length, so the decoder cannot
    // read into the next entry's size prefix.
    uint64_t inputLeft = UINT64_MAX; // bytes of this entry's stream still to read
    // Returns the first byte read directly and leaves the cursor on the second, with inCount
    // counting the bytes after it. At the end of input it returns 0 with an empty buffer.
    uint8_t FillInput(IoBuffers& io) override
    {
        size_t want = kChunkSize;
        if (inputLeft < want)
            want = size_t(inputLeft);
        size_t got = want ? std::fread(io.inBuffer, 1, want, in) : 0;
        inputLeft -= got;
        if (got == 0) {
            io.inCursor = io.inBuffer;
            io.inCount = 0;
            return 0;
        }
        io.inCursor = io.inBuffer + 1;
        io.inCount = uint32_t(got - 1);
        return io.inBuffer[0];
    }
    // Resets the cursor even when the write fails, so the decoder's buffer is free again either
    // way.
    bool FlushOutput(IoBuffers& io) override
    {
        bool ok = std::fwrite(io.outBuffer, 1, io.outCount, out) == io.outCount;
        io.outCursor = io.outBuffer;
        io.outCount = 0;
        return ok;
    }
};

// Writes the value low byte first. put32 uses the same order.
void put16(FILE* f, uint32_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(FILE* f, uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

bool encodeFile(Model& model, int order, FILE* in, ByteSink& sink)
{
    EntryEncoder encoder(model, sink);
    if (!encoder.begin(order))
        return false;
    // Static, so the 1 MiB buffer lies outside the stack and is shared by every call.
    static uint8_t chunk[1 << 20];
    size_t got;
    // Stops when fread returns 0; the encoder is then finished.
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) != 0)
        if (!encoder.feed(chunk, got))
            return false;
    return encoder.finish();
}

int usage()
{
    std::fprintf(stderr, "usage: ppmdtool e|p|d ORDER MIB IN OUT [LIMIT] | c ORDER MIB OUT IN... | "
                         "dc ORDER MIB IN PREFIX\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Every mode needs at least five arguments after the program name.
    if (argc < 6)
        return usage();
    const char* mode = argv[1];
    int order = std::atoi(argv[2]);
    uint32_t mib = uint32_t(std::atoi(argv[3]));
#if defined(__linux__)
    // Setting PPMDTOOL_SMALL_PAGES keeps the default memory source.
    if (std::getenv("PPMDTOOL_SMALL_PAGES") == nullptr)
        setHeapMemorySource(&kHugePages);
#endif
    ModelHeap heap;
    if (!heap.heapReserve(mib)) {
        std::fprintf(stderr, "cannot reserve %u MiB\n", mib);
        return 1;
    }
    // One model serves the whole run. In c and dc, every entry after the first is coded with order
    // 1, so it continues the model the previous entry left.
    Model model(heap);

    if (!std::strcmp(mode, "e") || !std::strcmp(mode, "p")) {
        FILE* in = std::fopen(argv[4], "rb");
        FILE* out = std::fopen(argv[5], "wb");
        if (!in || !out)
            return 1;
        // The p form puts a .pmd header in front of the same raw stream.
        if (mode[0] == 'p') {
            const char* name = "data";
            put32(out, 0x84ACAF8Fu);
            put32(out, 0x20);
            // The packed word holds order-1 in its low four bits, mib-1 from bit 4 and 7 at bit
            // 12. For example, order 6 with 16 MiB gives 5 | 15<<4 | 7<<12 = 0x70F5.
            put16(out, uint32_t(order - 1) | (mib - 1) << 4 | 7u << 12);
            put16(out, uint32_t(std::strlen(name)));
            put32(out, 0);
            std::fwrite(name, 1, std::strlen(name), out);
        }
        FileSink sink(out);
        bool ok = encodeFile(model, order, in, sink);
        std::fclose(in);
        // Fails when either encoding or the final flush of the output failed.
        return std::fclose(out) == 0 && ok ? 0 : 1;
    }
    if (!std::strcmp(mode, "d")) {
        FILE* in = std::fopen(argv[4], "rb");
        FILE* out = std::fopen(argv[5], "wb");
        if (!in || !out)
            return 1;
        // The optional LIMIT goes to decodeEntry as its limit; without it the limit is UINT64_MAX.
        uint64_t limit = argc > 6 ? std::strtoull(argv[6], nullptr, 10) : UINT64_MAX;
        static uint8_t inBuf[kChunkSize], outBuf[kChunkSize];
        IoBuffers io;
        io.inBuffer = io.inCursor = inBuf;
        io.outBuffer = io.outCursor = outBuf;
        FileIo owner;
        owner.in = in;
        owner.out = out;
        DecodeResult r = decodeEntry(model, io, order, owner, limit);
        std::fclose(in);
        // The output is closed before the result is checked, so whatever was decoded stays on
        // disk.
        if (std::fclose(out) != 0)
            return 1;
        if (r != DecodeEnded)
            std::fprintf(stderr, "decode result %d\n", int(r));
        // Only DecodeEnded counts as success.
        return r == DecodeEnded ? 0 : 1;
    }
    if (!std::strcmp(mode, "c")) {
        FILE* out = std::fopen(argv[4], "wb");
        if (!out)
            return 1;
        for (int i = 5; i < argc; ++i) {
            FILE* in = std::fopen(argv[i], "rb");
            if (!in)
                return 1;
            // Each entry is encoded into memory first, because its size has to be written before
            // its stream.
            MemorySink sink;
            bool ok = encodeFile(model, i == 5 ? order : 1, in, sink);
            std::fclose(in);
            if (!ok)
                return 1;
            put32(out, uint32_t(sink.bytes.size()));
            std::fwrite(sink.bytes.data(), 1, sink.bytes.size(), out);
        }
        return std::fclose(out) == 0 ? 0 : 1;
    }
    if (!std::strcmp(mode, "dc")) {
        FILE* in = std::fopen(argv[4], "rb");
        if (!in)
            return 1;
        static uint8_t inBuf[kChunkSize], outBuf[kChunkSize];
        for (int entry = 0;; ++entry) {
            uint8_t len[4];
            // Fewer than four bytes left, at a clean end or not, ends the loop without an error.
            if (std::fread(len, 1, 4, in) != 4)
                break;
            char name[4096];
            std::snprintf(name, sizeof name, "%s.%d", argv[5], entry);
            FILE* out = std::fopen(name, "wb");
            if (!out)
                return 1;
            IoBuffers io;
            io.inBuffer = io.inCursor = inBuf;
            io.outBuffer = io.outCursor = outBuf;
            FileIo owner;
            owner.in = in;
            owner.out = out;
            owner.inputLeft =
                uint32_t(len[0] | len[1] << 8 | len[2] << 16 | uint32_t(len[3]) << 24);
            // Entry 0 uses the given order and later entries order 1, mirroring how c wrote them.
            DecodeResult r = decodeEntry(model, io, entry == 0 ? order : 1, owner, UINT64_MAX);
            // Skip whatever the decoder left unread of this entry's stream.
            while (owner.inputLeft != 0 && std::fgetc(in) != EOF)
                --owner.inputLeft;
            std::fclose(out);
            if (r != DecodeEnded) {
                std::fprintf(stderr, "entry %d: decode result %d\n", entry, int(r));
                return 1;
            }
        }
        std::fclose(in);
        return 0;
    }
    // An unknown mode prints the usage and returns 2.
    return usage();
}
