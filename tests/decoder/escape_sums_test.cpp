// The sums after an escape, wide (AVX-512) against portable: the encoder's,
// and the decoder's per-block sums. Faults guarded against: a frequency counted under its
// neighbour's symbol (the one-byte shift that lines symbols up with frequencies), a wrong phase of
// the three block patterns, bytes after the list counted or read, the
// target's own frequency counted below it, a masked symbol taken as the
// target, and a symbol value that also occurs as a frequency or a child byte
// taken for a state's symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "decoder/escape_sums.h"

namespace {

struct ListCase {
    const char* name;
    uint32_t count;
    int target;   // index of the state that gets the symbol; -1 for none
    bool masked;  // the target's symbol is excluded
    double share; // of the other symbols, the share excluded
};

const ListCase kCases[] = {
    {"16 states, target first", 16, 0, false, 0.5},
    {"21 states, target last", 21, 20, false, 0.5},
    {"22 states, absent", 22, -1, false, 0.5},
    {"32 states, target masked", 32, 7, true, 0.5},
    {"63 states, target in the second block", 63, 11, false, 0.3},
    {"64 states, target in the last block", 64, 62, false, 0.3},
    {"65 states, nothing masked", 65, 40, false, 0.0},
    {"128 states, all others masked", 128, 100, false, 1.0},
    {"255 states, target last", 255, 254, false, 0.5},
    {"255 states, absent, nothing masked", 255, -1, false, 0.0},
    {"256 states, target first, nothing masked", 256, 0, false, 0.0},
    {"256 states, target in the third phase", 256, 200, false, 0.5},
};

// A list of distinct symbols in shuffled order (256 states hold every symbol,
// so such a case names a target); frequencies and child bytes
// are chosen to equal the coded symbol as often as possible, so that a scan
// that looks at the wrong bytes finds it there.
std::vector<StateRecord> makeList(const ListCase& c, uint8_t symbol, std::mt19937& rng)
{
    std::vector<uint8_t> symbols;
    for (int s = 0; s < 256; ++s)
        if (s != symbol)
            symbols.push_back(uint8_t(s));
    std::shuffle(symbols.begin(), symbols.end(), rng);
    std::vector<StateRecord> list(c.count);
    for (uint32_t i = 0; i < c.count; ++i) {
        list[i].symbol = symbols[i];
        list[i].freq = uint8_t(i % 3 == 0 ? symbol : 1 + rng() % 128);
        list[i].setChild(symbol * 0x01010101u);
    }
    if (c.target >= 0)
        list[c.target].symbol = symbol;
    return list;
}

// Every case with four symbols (the ends and the middle of the byte range),
// each list in a buffer of its own size, so that a read before or after it
// leaves the allocation (the address sanitizer's build reports it).
struct Sample {
    const ListCase* c;
    uint8_t symbol;
    std::vector<uint8_t> buffer;
    uint8_t mask[256];
    const StateRecord* list() const { return reinterpret_cast<const StateRecord*>(buffer.data()); }
};

std::vector<Sample> samples()
{
    std::mt19937 rng(7);
    std::vector<Sample> out;
    for (const ListCase& c : kCases) {
        for (uint8_t symbol : {uint8_t(0x00), uint8_t(0x41), uint8_t(0x80), uint8_t(0xFF)}) {
            Sample s;
            s.c = &c;
            s.symbol = symbol;
            const std::vector<StateRecord> states = makeList(c, symbol, rng);
            s.buffer.resize(states.size() * sizeof(StateRecord));
            std::memcpy(s.buffer.data(), states.data(), s.buffer.size());
            std::uniform_real_distribution<double> draw(0.0, 1.0);
            for (int k = 0; k < 256; ++k)
                s.mask[k] = draw(rng) < c.share ? kMasked : kOpen;
            s.mask[symbol] = c.masked ? kMasked : kOpen;
            out.push_back(std::move(s));
        }
    }
    return out;
}

TEST(EscapeSums, PortableSumsFollowTheirDefinition)
{
    for (const Sample& s : samples()) {
        SCOPED_TRACE(testing::Message() << s.c->name << ", symbol " << int(s.symbol));
        const uint32_t n = s.c->count;
        const StateRecord* list = s.list();
        uint32_t at = n, below = 0, total = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (at == n && list[i].symbol == s.symbol && s.mask[s.symbol] == kOpen)
                at = i;
            const uint32_t open = s.mask[list[i].symbol] == kOpen ? list[i].freq : 0;
            total += open;
            if (at == n)
                below += open;
        }
        EXPECT_EQ(s.c->target >= 0 && !s.c->masked ? uint32_t(s.c->target) : n, at);
        const EscapeSums got = escapeSumsPortable(list, n, s.symbol, s.mask);
        EXPECT_EQ(at, got.at);
        EXPECT_EQ(below, got.below);
        EXPECT_EQ(total, got.total);
    }
}

TEST(EscapeSums, WideSumsMatchPortable)
{
    if (!wideEscapeSumsAvailable())
        GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    for (const Sample& s : samples()) {
        SCOPED_TRACE(testing::Message() << s.c->name << ", symbol " << int(s.symbol));
        const EscapeSums want = escapeSumsPortable(s.list(), s.c->count, s.symbol, s.mask);
        const EscapeSums got = escapeSumsWide(s.list(), s.c->count, s.symbol, s.mask);
        EXPECT_EQ(want.at, got.at);
        EXPECT_EQ(want.below, got.below);
        EXPECT_EQ(want.total, got.total);
    }
}

// The decoder's per-block sums: each state's open frequency counted once, in
// the block that holds its symbol byte, and the coded state found from them
// the way the decoder walks (skip whole blocks, then state by state).
TEST(EscapeSums, WideBlockSumsLocateEveryState)
{
    if (!wideEscapeSumsAvailable())
        GTEST_SKIP() << "this processor has no AVX-512 VBMI";
    for (const Sample& s : samples()) {
        SCOPED_TRACE(testing::Message() << s.c->name << ", symbol " << int(s.symbol));
        const uint32_t n = s.c->count;
        const StateRecord* list = s.list();
        const uint32_t blocks = wideBlockCount(n);
        ASSERT_LE(blocks, kMaxWideBlocks);
        std::vector<uint32_t> want(blocks, 0);
        uint32_t wantTotal = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t open = s.mask[list[i].symbol] == kOpen ? list[i].freq : 0;
            want[i * sizeof(StateRecord) / kWideBlockBytes] += open;
            wantTotal += open;
        }
        std::vector<uint32_t> got(kMaxWideBlocks, 0xDEADBEEF);
        EXPECT_EQ(wantTotal, escapeBlockSumsWide(list, n, s.mask, got.data()));
        EXPECT_EQ(want, std::vector<uint32_t>(got.begin(), got.begin() + blocks));
        if (blocks < kMaxWideBlocks) {
            EXPECT_EQ(0xDEADBEEFu, got[blocks]) << "a sum written past the list's blocks";
        }

        // Every count below the total leads to the open state that covers it.
        uint32_t covered = 0;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t open = s.mask[list[i].symbol] == kOpen ? list[i].freq : 0;
            for (uint32_t count : {covered, covered + open - 1}) {
                if (open == 0)
                    break;
                uint32_t sum = 0;
                uint32_t b = 0;
                for (; b < blocks && sum + got[b] <= count; ++b)
                    sum += got[b];
                ASSERT_LT(b, blocks);
                uint32_t k = firstStateOfBlock(b);
                sum += s.mask[list[k].symbol] == kOpen ? list[k].freq : 0;
                while (sum <= count) {
                    ++k;
                    ASSERT_LT(k, n);
                    sum += s.mask[list[k].symbol] == kOpen ? list[k].freq : 0;
                }
                EXPECT_EQ(i, k) << "count " << count;
            }
            covered += open;
        }
    }
}

} // namespace
