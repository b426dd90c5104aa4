// Round trips through the encoder and the decoder, and the decoder's entry
// behaviour. Faults guarded against: an encoder and decoder that drift apart
// (any model or coder asymmetry shows up as wrong bytes), an encoder whose
// last bytes are too few (the decoder would read past the stream), wrong
// flush points, a model that does not carry over to continuation entries or
// carries over into a heap it does not own, and wrong starting statistics or
// halving rules, which would still round-trip but not match the compressor.
#include <gtest/gtest.h>

#include "coding_support.h"

namespace {

struct DataCase {
    const char* name;
    Bytes data;
};

std::vector<DataCase> dataCases()
{
    Bytes all;
    for (int r = 0; r < 40; ++r)
        for (int s = 0; s < 256; ++s)
            all.push_back(uint8_t(s * (r + 1)));
    return {
        {"empty", {}},
        {"one byte", {0x41}},
        {"text", textBytes(200000, 1)},
        {"random", randomBytes(150000, 2)},
        {"repeated", repeatedBytes(100000, "abcabd")},
        {"one symbol", Bytes(70000, 0xFF)},
        {"sparse binary", sparseBytes(200000, 3)},
        {"every byte value", all},
    };
}

struct Setting {
    int order;
    uint32_t mib;
};
const Setting kSettings[] = {{2, 1}, {6, 1}, {16, 1}, {6, 16}, {16, 16}};

TEST(RoundTrip, EveryKindOfDataAtSeveralOrdersAndHeaps)
{
    for (const Setting& s : kSettings) {
        for (const DataCase& c : dataCases()) {
            ModelHeap encHeap, decHeap;
            ASSERT_TRUE(encHeap.heapReserve(s.mib));
            ASSERT_TRUE(decHeap.heapReserve(s.mib));
            Model encModel(encHeap), decModel(decHeap);
            Bytes stream = encodeBytes(encModel, c.data, s.order);
            MemoryIo owner(stream, 1000); // odd chunk size: refills land mid-symbol
            DecodeResult r = decodeEntry(decModel, owner.io, s.order, owner, c.data.size());
            EXPECT_EQ(DecodeEnded, r) << c.name << " o" << s.order << " m" << s.mib;
            EXPECT_TRUE(owner.output == c.data) << c.name << " o" << s.order << " m" << s.mib;
            // The stream holds every byte the decoder needs.
            EXPECT_EQ(0u, owner.requestsPastEnd) << c.name << " o" << s.order << " m" << s.mib;
            EXPECT_EQ(stream.size(), owner.pos);
        }
    }
}

TEST(RoundTrip, ModelRestartsWhenTheHeapRunsOut)
{
    // 600 KB of random bytes at order 16 cannot fit a 1 MiB heap's text area.
    Bytes data = randomBytes(600000, 9);
    ModelHeap encHeap, decHeap;
    ASSERT_TRUE(encHeap.heapReserve(1));
    ASSERT_TRUE(decHeap.heapReserve(1));
    Model encModel(encHeap), decModel(decHeap);
    Bytes stream = encodeBytes(encModel, data, 16);
    EXPECT_LT(encHeap.textEnd, 131128u / 2);
    MemoryIo owner(stream);
    EXPECT_EQ(DecodeEnded, decodeEntry(decModel, owner.io, 16, owner, data.size()));
    EXPECT_TRUE(owner.output == data);
    EXPECT_EQ(encHeap.textEnd, decHeap.textEnd);
    EXPECT_EQ(encHeap.unitsBase, decHeap.unitsBase);
}

TEST(RoundTrip, StreamedEncodingEqualsOneShot)
{
    Bytes data = textBytes(100000, 4);
    ModelHeap h1, h2;
    ASSERT_TRUE(h1.heapReserve(4));
    ASSERT_TRUE(h2.heapReserve(4));
    Model m1(h1), m2(h2);
    Bytes whole = encodeBytes(m1, data, 8);
    MemorySink sink;
    EntryEncoder encoder(m2, sink);
    ASSERT_TRUE(encoder.begin(8));
    for (size_t i = 0; i < data.size(); i += 777)
        ASSERT_TRUE(encoder.feed(data.data() + i, std::min<size_t>(777, data.size() - i)));
    ASSERT_TRUE(encoder.finish());
    EXPECT_TRUE(sink.bytes == whole);
}

TEST(DecodeEntry, FlushesFullBuffersAndTheRest)
{
    struct Case {
        size_t size;
        std::vector<uint32_t> flushes;
    };
    const Case cases[] = {
        {0, {}},          // only escapes: nothing to write
        {32768, {32768}}, // one flush inside the loop, the last one empty
        {32769, {32768, 1}},
        {70000, {32768, 32768, 4464}},
    };
    for (const Case& c : cases) {
        ModelHeap h1, h2;
        ASSERT_TRUE(h1.heapReserve(1));
        ASSERT_TRUE(h2.heapReserve(1));
        Model enc(h1), dec(h2);
        Bytes data = textBytes(c.size, 5);
        Bytes stream = encodeBytes(enc, data, 4);
        MemoryIo owner(stream);
        EXPECT_EQ(DecodeEnded, decodeEntry(dec, owner.io, 4, owner, c.size));
        EXPECT_EQ(c.flushes, owner.flushSizes) << c.size;
        EXPECT_TRUE(owner.output == data);
    }
}

TEST(DecodeEntry, ReportsTheLastFlushOnly)
{
    ModelHeap h1, h2;
    ASSERT_TRUE(h1.heapReserve(1));
    ASSERT_TRUE(h2.heapReserve(1));
    Model enc(h1), dec(h2);
    Bytes data = textBytes(40000, 6);
    Bytes stream = encodeBytes(enc, data, 4);
    MemoryIo owner(stream);
    owner.flushSucceeds = false;
    EXPECT_EQ(DecodeWriteFailed, decodeEntry(dec, owner.io, 4, owner, data.size()));
    // Decoding went on after the first failed write.
    EXPECT_TRUE(owner.output == data);
}

TEST(Continuation, EntriesShareOneModel)
{
    // Small enough that no setting runs out of memory inside the entries.
    Bytes a = randomBytes(4000, 7), b = a, c = textBytes(30000, 8), d = {};
    const Bytes* entries[] = {&a, &b, &c, &d, &a};
    for (const Setting& s : kSettings) {
        ModelHeap encHeap, decHeap;
        ASSERT_TRUE(encHeap.heapReserve(s.mib));
        ASSERT_TRUE(decHeap.heapReserve(s.mib));
        Model enc(encHeap), dec(decHeap);
        std::vector<Bytes> streams;
        for (size_t i = 0; i < 5; ++i)
            streams.push_back(encodeBytes(enc, *entries[i], i == 0 ? s.order : 1));
        // The second entry repeats the first: with the model carried on it
        // costs a fraction of the first.
        EXPECT_LT(streams[1].size() * 10, streams[0].size()) << s.order;
        for (size_t i = 0; i < 5; ++i) {
            MemoryIo owner(streams[i]);
            EXPECT_EQ(DecodeEnded,
                      decodeEntry(dec, owner.io, i == 0 ? s.order : 1, owner, entries[i]->size()));
            EXPECT_TRUE(owner.output == *entries[i]) << "entry " << i << " o" << s.order;
            EXPECT_EQ(0u, owner.requestsPastEnd);
        }
    }
}

TEST(Continuation, RefusedWithoutAModelInThisHeap)
{
    Bytes data = textBytes(5000, 10);
    ModelHeap encHeap;
    ASSERT_TRUE(encHeap.heapReserve(1));
    Model enc(encHeap);
    Bytes first = encodeBytes(enc, data, 5);
    Bytes second = encodeBytes(enc, data, 1);

    ModelHeap heap;
    Model dec(heap);
    { // no heap at all
        MemoryIo owner(first);
        EXPECT_EQ(DecodeNoModel, decodeEntry(dec, owner.io, 5, owner, 1 << 20));
    }
    ASSERT_TRUE(heap.heapReserve(1));
    { // a heap but nothing decoded in it yet
        MemoryIo owner(second);
        EXPECT_EQ(DecodeNoModel, decodeEntry(dec, owner.io, 1, owner, 1 << 20));
        EXPECT_TRUE(owner.output.empty());
        EXPECT_EQ(0u, owner.pos); // not even the coder's first bytes were taken
    }
    {
        MemoryIo owner(first);
        EXPECT_EQ(DecodeEnded, decodeEntry(dec, owner.io, 5, owner, 1 << 20));
    }
    ASSERT_TRUE(heap.heapReserve(1)); // same size: the model stays
    {
        MemoryIo owner(second);
        EXPECT_EQ(DecodeEnded, decodeEntry(dec, owner.io, 1, owner, 1 << 20));
        EXPECT_TRUE(owner.output == data);
    }
    ASSERT_TRUE(heap.heapReserve(2)); // another size: the model is gone
    {
        MemoryIo owner(second);
        EXPECT_EQ(DecodeNoModel, decodeEntry(dec, owner.io, 1, owner, 1 << 20));
    }
    // The encoder refuses the same way.
    ModelHeap fresh;
    ASSERT_TRUE(fresh.heapReserve(1));
    Model noModel(fresh);
    MemorySink sink;
    EXPECT_FALSE(encodeEntry(noModel, data.data(), data.size(), 1, sink));
}

TEST(ModelStart, FreshModelHasOneContextOfAllSymbols)
{
    ModelHeap heap;
    ASSERT_TRUE(heap.heapReserve(1));
    Model m(heap);
    ASSERT_TRUE(m.startModel(6));
    EXPECT_EQ(heap.sizeBytes() - kUnitSize, m.currentContext);
    EXPECT_EQ(m.currentContext, m.topContext);
    EXPECT_EQ(6, m.orderDrop);
    EXPECT_EQ(-7, m.runScore);
    EXPECT_EQ(-7, m.runScoreReset);
    const ContextRecord* root = m.contextAt(m.currentContext);
    EXPECT_EQ(256u, root->stateCount());
    EXPECT_EQ(257u, root->freqSum());
    EXPECT_EQ(0u, root->shorterContext());
    const StateRecord* list = m.listOf(root);
    for (uint32_t i = 0; i < 256; ++i) {
        EXPECT_EQ(i, list[i].symbol);
        EXPECT_EQ(1, list[i].freq);
        EXPECT_EQ(0u, list[i].child());
    }
    EXPECT_EQ(m.hitState, root->stateList());

    EXPECT_EQ(8594, m.binProb[0][0]);
    EXPECT_EQ(12385, m.binProb[0][1]);
    EXPECT_EQ(16193, m.binProb[127][7]);
    for (int i = 0; i < 128; ++i)
        for (int k = 0; k < 64; ++k)
            ASSERT_EQ(m.binProb[i][k % 8], m.binProb[i][k]);
    EXPECT_EQ(80, m.escapeEstimators[0][0].sum);
    EXPECT_EQ(8 * 130, m.escapeEstimators[24][15].sum);
    EXPECT_EQ(3, m.escapeEstimators[7][3].shift);
    EXPECT_EQ(4, m.escapeEstimators[7][3].countdown);
    EXPECT_EQ(7, m.fixedEstimator.shift);

    ModelHeap h2;
    ASSERT_TRUE(h2.heapReserve(1));
    Model deep(h2);
    ASSERT_TRUE(deep.startModel(16));
    EXPECT_EQ(-13, deep.runScoreReset); // capped at order 12
}

// halveFrequencies on a context built by hand.
struct HalveCase {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> states; // symbol, frequency
    uint32_t hitIndex;
    uint32_t freqSum;
    int orderDrop;
    std::vector<std::pair<uint8_t, uint8_t>> expectStates;
    uint32_t expectFreqSum; // unused when one state remains
};

TEST(ModelHalve, FrequenciesHalveAndSortAndZerosLeaveAtTheTopOrder)
{
    const HalveCase cases[] = {
        {"top order drops zeros",
         {{'b', 3}, {'c', 1}, {'a', 125}, {'d', 1}},
         2,
         140,
         0,
         {{'a', 64}, {'b', 1}},
         71},
        {"lower order keeps all",
         {{'b', 3}, {'c', 1}, {'a', 125}, {'d', 1}},
         2,
         140,
         3,
         {{'a', 65}, {'b', 2}, {'c', 1}, {'d', 1}},
         74},
        {"stable insertion",
         {{'a', 125}, {'b', 2}, {'c', 3}, {'d', 3}},
         0,
         143,
         1,
         {{'a', 65}, {'c', 2}, {'d', 2}, {'b', 1}},
         75},
        {"down to one state", {{'a', 125}, {'b', 1}}, 0, 132, 0, {{'a', 16}}, 0},
    };
    for (const HalveCase& c : cases) {
        ModelHeap heap;
        ASSERT_TRUE(heap.heapReserve(1));
        Model m(heap);
        ASSERT_TRUE(m.startModel(4));
        uint32_t ctxRef = heap.takeContextUnit();
        uint32_t n = uint32_t(c.states.size());
        uint32_t listRef = heap.takeUnits((n + 1) / 2);
        ContextRecord* ctx = m.contextAt(ctxRef);
        ctx->setStateCount(n);
        ctx->setFreqSum(c.freqSum);
        ctx->setStateList(listRef);
        ctx->setShorterContext(m.topContext);
        StateRecord* list = m.stateAt(listRef);
        for (uint32_t i = 0; i < n; ++i) {
            list[i].symbol = c.states[i].first;
            list[i].freq = c.states[i].second;
            list[i].setChild(0);
        }
        m.hitState = listRef + c.hitIndex * 6;
        m.orderDrop = c.orderDrop;
        m.halveFrequencies(ctx);

        ASSERT_EQ(c.expectStates.size(), ctx->stateCount()) << c.name;
        if (c.expectStates.size() == 1) {
            EXPECT_EQ(c.expectStates[0].first, ctx->onlyState()->symbol) << c.name;
            EXPECT_EQ(c.expectStates[0].second, ctx->onlyState()->freq) << c.name;
            EXPECT_EQ(m.refOf(ctx->onlyState()), m.hitState);
            EXPECT_EQ(listRef, heap.freeHeads[0]) << c.name; // the list went back
            continue;
        }
        const StateRecord* after = m.listOf(ctx);
        for (size_t i = 0; i < c.expectStates.size(); ++i) {
            EXPECT_EQ(c.expectStates[i].first, after[i].symbol) << c.name << " " << i;
            EXPECT_EQ(c.expectStates[i].second, after[i].freq) << c.name << " " << i;
        }
        EXPECT_EQ(c.expectFreqSum, ctx->freqSum()) << c.name;
        EXPECT_EQ(ctx->stateList(), m.hitState) << c.name;
    }
}

} // namespace
