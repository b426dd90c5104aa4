// Damaged input. Whatever the stored bytes, the decoder must stay inside the
// model heap and its buffers, end, and never write more than the entry's
// size. Faults guarded against: a hang or unbounded output on garbage, a
// crash on flipped or cut streams (run these under the sanitizer build too),
// a damaged heap reference followed blindly, and a damaged model reused by
// the next continuation entry.
#include <gtest/gtest.h>

#include "coding_support.h"

namespace {

struct Outcome {
    DecodeResult result;
    size_t produced;
};

Outcome decodeLimited(Model& m, const Bytes& stream, int order, uint64_t limit)
{
    MemoryIo owner(stream);
    DecodeResult r = decodeEntry(m, owner.io, order, owner, limit);
    size_t flushed = 0;
    for (uint32_t n : owner.flushSizes)
        flushed += n;
    EXPECT_EQ(owner.output.size(), flushed);
    EXPECT_EQ(0u, owner.io.outCount); // everything decoded was handed over
    return {r, owner.output.size()};
}

bool endedSafely(DecodeResult r)
{
    return r == DecodeEnded || r == DecodeTooLong || r == DecodeCorrupt;
}

TEST(DamagedStream, RandomBytesEndWithinTheBound)
{
    const int orders[] = {2, 6, 16};
    const uint32_t heaps[] = {1, 2};
    uint32_t seed = 100;
    for (int order : orders)
        for (uint32_t mib : heaps)
            for (size_t length : {size_t(0), size_t(3), size_t(50), size_t(4000), size_t(60000)}) {
                ModelHeap heap;
                ASSERT_TRUE(heap.heapReserve(mib));
                Model m(heap);
                Bytes garbage = randomBytes(length, seed++);
                const uint64_t limit = 300000;
                Outcome o = decodeLimited(m, garbage, order, limit);
                EXPECT_TRUE(endedSafely(o.result)) << o.result;
                EXPECT_LE(o.produced, limit);
            }
}

TEST(DamagedStream, EndlessZerosStopAtTheBound)
{
    // After the stored bytes run out the decoder sees zeros for ever; only
    // the bound ends such an entry.
    for (int order : {2, 8, 16}) {
        ModelHeap heap;
        ASSERT_TRUE(heap.heapReserve(1));
        Model m(heap);
        Outcome o = decodeLimited(m, {}, order, 2000000);
        EXPECT_TRUE(endedSafely(o.result));
        EXPECT_LE(o.produced, 2000000u);
    }
}

TEST(DamagedStream, StreamsThatRunPastTheirInputEndSoonAfterIt)
{
    // Fed zeros for ever, garbage may decode until the bound, which is the
    // entry's claimed size: up to 4 GiB. A whole stream never reads past its
    // end, so more than the register's four bytes past it ends the entry.
    uint32_t seed = 900;
    for (int order : {2, 6, 16})
        for (size_t length : {size_t(0), size_t(8), size_t(300)}) {
            ModelHeap heap;
            ASSERT_TRUE(heap.heapReserve(1));
            Model m(heap);
            Bytes garbage = randomBytes(length, seed++);
            MemoryIo owner(garbage);
            DecodeResult r = decodeEntry(m, owner.io, order, owner, 0xFFFFFFFFu);
            EXPECT_TRUE(r == DecodeCorrupt || r == DecodeEnded) << r;
            // Checked once per symbol, after a normalisation of up to four bytes.
            EXPECT_LE(owner.requestsPastEnd, 8u);
            EXPECT_LT(owner.output.size(), 1u << 20);
        }
}

TEST(DamagedStream, TheBoundIsExact)
{
    Bytes data = textBytes(50000, 21);
    ModelHeap h1, h2;
    ASSERT_TRUE(h1.heapReserve(1));
    ASSERT_TRUE(h2.heapReserve(1));
    Model enc(h1), dec(h2);
    Bytes stream = encodeBytes(enc, data, 6);
    {
        MemoryIo owner(stream);
        EXPECT_EQ(DecodeEnded, decodeEntry(dec, owner.io, 6, owner, data.size()));
    }
    MemoryIo owner(stream);
    EXPECT_EQ(DecodeTooLong, decodeEntry(dec, owner.io, 6, owner, data.size() - 1));
    EXPECT_EQ(data.size() - 1, owner.output.size());
    EXPECT_TRUE(std::equal(owner.output.begin(), owner.output.end(), data.begin()));
    // A stream that ran past its size leaves no model to continue.
    MemoryIo next(stream);
    EXPECT_EQ(DecodeNoModel, decodeEntry(dec, next.io, 1, next, data.size()));
}

TEST(DamagedStream, FlippedAndCutStreamsEndWithinTheBound)
{
    Bytes text = textBytes(40000, 31);
    Bytes binary = sparseBytes(40000, 32);
    uint32_t seed = 7;
    for (const Bytes* data : {&text, &binary})
        for (int order : {2, 6, 16}) {
            ModelHeap encHeap;
            ASSERT_TRUE(encHeap.heapReserve(1));
            Model enc(encHeap);
            Bytes stream = encodeBytes(enc, *data, order);
            std::vector<Bytes> damaged;
            for (int k = 0; k < 12; ++k) {
                Bytes s = stream;
                size_t at = nextRandom(seed) % s.size();
                s[at] ^= uint8_t(1 + nextRandom(seed) % 255);
                damaged.push_back(s);
            }
            for (size_t cut : {size_t(1), size_t(4), stream.size() / 3, stream.size() - 1})
                damaged.push_back(Bytes(stream.begin(), stream.begin() + std::ptrdiff_t(cut)));
            for (const Bytes& s : damaged) {
                ModelHeap heap;
                ASSERT_TRUE(heap.heapReserve(1));
                Model dec(heap);
                Outcome o = decodeLimited(dec, s, order, data->size());
                EXPECT_TRUE(endedSafely(o.result));
                EXPECT_LE(o.produced, data->size());
            }
        }
}

// Damage inside the heap itself: references that point outside the heap or
// at the wrong kind of object must end the entry, not be followed.
TEST(DamagedHeap, BadReferencesEndTheEntryAsCorrupt)
{
    Bytes data = textBytes(30000, 41);
    ModelHeap encHeap;
    ASSERT_TRUE(encHeap.heapReserve(1));
    Model enc(encHeap);
    Bytes first = encodeBytes(enc, data, 3);
    Bytes second = encodeBytes(enc, data, 1);

    enum Damage { ChildOutsideHeap, ListOutsideHeap, CountTooLarge, TopContextOutsideHeap };
    // Damage met while decoding ends the entry; damage on the path from the
    // top context down is caught before the first byte is taken.
    const struct {
        Damage damage;
        DecodeResult expected;
    } cases[] = {
        {ChildOutsideHeap, DecodeCorrupt},
        {ListOutsideHeap, DecodeCorrupt},
        {CountTooLarge, DecodeNoModel},
        {TopContextOutsideHeap, DecodeNoModel},
    };
    for (const auto& c : cases) {
        const Damage damage = c.damage;
        ModelHeap heap;
        ASSERT_TRUE(heap.heapReserve(1));
        Model dec(heap);
        {
            MemoryIo owner(first);
            ASSERT_EQ(DecodeEnded, decodeEntry(dec, owner.io, 3, owner, data.size()));
        }
        ContextRecord* root = dec.contextAt(heap.sizeBytes() - kUnitSize);
        ASSERT_EQ(256u, root->stateCount());
        StateRecord* list = dec.listOf(root);
        switch (damage) {
        case ChildOutsideHeap:
            for (int i = 0; i < 256; ++i)
                if (list[i].child() > heap.textEnd)
                    list[i].setChild(heap.sizeBytes() + 1000);
            break;
        case ListOutsideHeap:
            // Every order-1 context with a list gets one past the heap end.
            for (int i = 0; i < 256; ++i) {
                uint32_t c = list[i].child();
                if (c > heap.textEnd && dec.contextAt(c)->stateCount() > 1)
                    dec.contextAt(c)->setStateList(heap.sizeBytes() - 6);
            }
            break;
        case CountTooLarge:
            for (int i = 0; i < 256; ++i) {
                uint32_t c = list[i].child();
                if (c > heap.textEnd)
                    dec.contextAt(c)->setStateCount(4000);
            }
            break;
        case TopContextOutsideHeap:
            dec.topContext = heap.sizeBytes() - 4;
            break;
        }
        MemoryIo owner(second);
        DecodeResult r = decodeEntry(dec, owner.io, 1, owner, data.size());
        EXPECT_EQ(c.expected, r) << damage;
        // The damaged model is not offered again.
        MemoryIo again(second);
        EXPECT_EQ(DecodeNoModel, decodeEntry(dec, again.io, 1, again, data.size())) << damage;
    }
}

} // namespace
