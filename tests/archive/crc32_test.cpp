// Faults caught: a wrong table or polynomial; the aligned eight-byte path or
// the folding path disagreeing with the bit loop at some start alignment or
// length (the folding's lanes, its joining of them, the blocks after them and
// the bytes left to the tables); a wrong folding multiplier, which only shows
// on runs long enough to use it; a running value that does not continue
// across blocks, in particular the starting register not entering the first
// folded block; the null and empty cases; the processor's abilities read
// wrong; on 32-bit Windows, folding that faults when called on a stack
// aligned to 4 bytes only. Each way of taking the CRC is checked on its own,
// whatever the processor would choose; a folding only where the processor
// has its multiply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/crc32.h"

#if defined(__i386__) && defined(_WIN32)
// update(crc, bytes, count) called with the stack `skew` bytes past a
// multiple of 16 (cdecl: the arguments at 8(%ebp) on).
extern "C" uint32_t CallWithSkewedStack(uint32_t (*update)(uint32_t, const uint8_t*, uint32_t),
                                        uint32_t crc, const uint8_t* bytes, uint32_t count,
                                        uint32_t skew);
__asm__(".text\n"
        "_CallWithSkewedStack:\n"
        "    pushl %ebp\n"
        "    movl %esp, %ebp\n"
        "    andl $-16, %esp\n"
        // Three arguments pushed after these four bytes leave the call aligned...
        "    subl $4, %esp\n"
        // ...but for the skew.
        "    subl 24(%ebp), %esp\n"
        "    pushl 20(%ebp)\n"
        "    pushl 16(%ebp)\n"
        "    pushl 12(%ebp)\n"
        "    call *8(%ebp)\n"
        "    leave\n"
        "    ret\n");
#endif

namespace {

uint32_t BitwiseRegister(uint32_t c, uint8_t byte)
{
    c ^= byte;
    for (int k = 0; k < 8; ++k)
        c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
    return c;
}

uint32_t BitwiseCrc(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i)
        c = BitwiseRegister(c, p[i]);
    return ~c;
}

std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

TEST(Crc32, KnownValues)
{
    struct Case {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32Update(0, reinterpret_cast<const uint8_t*>(c.text),
                              static_cast<uint32_t>(strlen(c.text))),
                  c.crc)
            << c.text;
    }
}

TEST(Crc32, FoldsExactlyWhenTheProcessorCan)
{
    // The compiler's run-time library reads CPUID and the enabled register
    // state on its own; its answer against ours.
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    const bool folding =
        __builtin_cpu_supports("pclmul") != 0 && __builtin_cpu_supports("sse4.1") != 0;
    EXPECT_EQ(Crc32FoldingAvailable(), folding);
    EXPECT_EQ(Crc32WideFoldingAvailable(), folding && __builtin_cpu_supports("avx512f") != 0 &&
                                               __builtin_cpu_supports("vpclmulqdq") != 0);
#else
    EXPECT_FALSE(Crc32FoldingAvailable());
    EXPECT_FALSE(Crc32WideFoldingAvailable());
#endif
}

struct Way {
    const char* name;
    uint32_t (*update)(uint32_t, const uint8_t*, uint32_t);
    bool (*available)();
};

bool Always()
{
    return true;
}

class Crc32Way : public testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        if (!GetParam().available())
            GTEST_SKIP() << "not on this processor";
    }
    uint32_t Update(uint32_t crc, const uint8_t* p, size_t n) const
    {
        return GetParam().update(crc, p, static_cast<uint32_t>(n));
    }
};

TEST_P(Crc32Way, EveryStartAndLengthMatchesTheBitLoop)
{
    // Lengths past the wide folding's first four steps, so every remainder
    // modulo its 256 bytes and the 64 of the narrow one; starts at every
    // offset within a 16-byte block.
    const std::vector<uint8_t> data = RandomBytes(16 + 1100, 1);
    for (size_t start = 0; start < 16; ++start) {
        uint32_t reference = 0xFFFFFFFFu;
        for (size_t length = 0; length <= 1100; ++length) {
            ASSERT_EQ(Update(0, data.data() + start, length), ~reference)
                << "start " << start << " length " << length;
            reference = BitwiseRegister(reference, data[start + length]);
        }
    }
}

TEST_P(Crc32Way, SeveralMegabytesMatchTheBitLoop)
{
    // An odd length from an odd start: long runs of lanes, then every kind of end.
    const std::vector<uint8_t> data = RandomBytes((5 << 20) + 20, 2);
    EXPECT_EQ(Update(0, data.data() + 3, data.size() - 3),
              BitwiseCrc(data.data() + 3, data.size() - 3));
}

TEST_P(Crc32Way, BlocksSplitAnywhereGiveTheWholeCrc)
{
    const std::vector<uint8_t> data = RandomBytes(200000, 3);
    const uint32_t whole = BitwiseCrc(data.data(), data.size());
    std::mt19937 random(4);
    for (int round = 0; round < 20; ++round) {
        // Mostly short blocks, so that many start with a non-zero running value
        // that the folding must take into its first block; now and then a long one.
        const size_t longest = round % 4 == 0 ? 40000 : 300;
        uint32_t running = 0;
        int blocks = 0;
        for (size_t at = 0; at < data.size(); ++blocks) {
            const size_t length = std::min<size_t>(random() % (longest + 1), data.size() - at);
            running = Update(running, data.data() + at, length);
            at += length;
        }
        ASSERT_EQ(running, whole) << "round " << round << ", " << blocks << " blocks";
    }
}

#if defined(__i386__) && defined(_WIN32)
TEST_P(Crc32Way, RunsOnAStackAlignedToFourBytesOnly)
{
    // Windows may call into a 32-bit program (a window procedure, a thread's
    // entry) with the stack aligned to 4 bytes, where GCC's code assumes 16.
    const std::vector<uint8_t> data = RandomBytes(1000, 5);
    const uint32_t whole = BitwiseCrc(data.data(), data.size());
    for (uint32_t skew : {0u, 4u, 8u, 12u}) {
        EXPECT_EQ(CallWithSkewedStack(GetParam().update, 0, data.data(),
                                      static_cast<uint32_t>(data.size()), skew),
                  whole)
            << "skew " << skew;
    }
}
#endif

TEST_P(Crc32Way, NullBytesGiveZeroAndNoBytesKeepTheValue)
{
    EXPECT_EQ(Update(0x12345678, nullptr, 10), 0u);
    EXPECT_EQ(Update(0x12345678, nullptr, 1000), 0u);
    uint8_t byte = 0;
    EXPECT_EQ(Update(0x12345678, &byte, 0), 0x12345678u);
}

INSTANTIATE_TEST_SUITE_P(
    , Crc32Way,
    testing::Values(Way{"Chosen", Crc32Update, Always}, Way{"Tables", Crc32UpdateTables, Always},
                    Way{"Folding", Crc32UpdateFolding, Crc32FoldingAvailable},
                    Way{"WideFolding", Crc32UpdateWideFolding, Crc32WideFoldingAvailable}),
    [](const testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

} // namespace
