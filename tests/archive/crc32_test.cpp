// Faults caught: a wrong table or polynomial; the aligned eight-byte path
// disagreeing with the byte path at some start alignment or length; a running
// value that does not continue across blocks; the null and empty cases.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "archive/crc32.h"

namespace {

uint32_t BitwiseCrc(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0);
    }
    return ~c;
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

TEST(Crc32, EveryAlignmentAndLengthMatchesTheBitLoop)
{
    std::vector<uint8_t> data(200);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 131 + 7);
    for (size_t start = 0; start < 8; ++start) {
        for (size_t length = 0; length + start <= 80; ++length) {
            ASSERT_EQ(Crc32Update(0, data.data() + start, static_cast<uint32_t>(length)),
                      BitwiseCrc(data.data() + start, length))
                << "start " << start << " length " << length;
        }
    }
}

TEST(Crc32, RunningValueContinuesAcrossBlocks)
{
    std::vector<uint8_t> data(100000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    uint32_t whole = Crc32Update(0, data.data(), static_cast<uint32_t>(data.size()));
    EXPECT_EQ(whole, BitwiseCrc(data.data(), data.size()));
    for (size_t cut : {1u, 3u, 32768u, 65537u}) {
        uint32_t running = Crc32Update(0, data.data(), static_cast<uint32_t>(cut));
        running = Crc32Update(running, data.data() + cut, static_cast<uint32_t>(data.size() - cut));
        EXPECT_EQ(running, whole) << "cut at " << cut;
    }
}

TEST(Crc32, NullBytesGiveZeroAndNoBytesKeepTheValue)
{
    EXPECT_EQ(Crc32Update(0x12345678, nullptr, 10), 0u);
    uint8_t byte = 0;
    EXPECT_EQ(Crc32Update(0x12345678, &byte, 0), 0x12345678u);
}

} // namespace
