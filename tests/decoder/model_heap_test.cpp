// The allocator decides when the model restarts, and no third-party decoder
// can see its merge order, so its rules are checked here directly.
// Faults guarded against: wrong region marks or size tables (every later
// allocation lands elsewhere), a first context not in the last unit, merges
// that build a block whose 16-bit count wraps, lost or duplicated units when
// merged runs are cut back into classes, a slow path that carves into the
// text or merges too often, and a same-size reserve that loses the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "decoder/heap_bytes.h"
#include "decoder/model_heap.h"

namespace {

// (block, units) of every block on the free lists.
std::vector<std::pair<uint32_t, uint32_t>> freeBlocks(const ModelHeap& heap)
{
    std::vector<std::pair<uint32_t, uint32_t>> blocks;
    for (uint32_t c = 0; c < kClassCount; ++c)
        for (uint32_t b = heap.freeHeads[c]; b != 0; b = load32(heap.bytes() + b))
            blocks.push_back({b, ModelHeap::classUnits[c]});
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

uint32_t listLength(const ModelHeap& heap, uint32_t sizeClass)
{
    uint32_t n = 0;
    for (uint32_t b = heap.freeHeads[sizeClass]; b != 0; b = load32(heap.bytes() + b))
        ++n;
    return n;
}

// A live block starts with a small count, never with the merge stamp.
void markLive(ModelHeap& heap, uint32_t block)
{
    store16(heap.bytes() + block, 1);
}

class FreshHeap : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(heap.heapReserve(1));
        heap.heapReset();
    }
    ModelHeap heap;
};

TEST(ModelHeapTables, ClassesGrowInStepsOfOneTwoThreeFour)
{
    const uint8_t* u = ModelHeap::classUnits;
    EXPECT_EQ(1, u[0]);
    EXPECT_EQ(4, u[3]);
    EXPECT_EQ(6, u[4]);
    EXPECT_EQ(12, u[7]);
    EXPECT_EQ(15, u[8]);
    EXPECT_EQ(24, u[11]);
    EXPECT_EQ(28, u[12]);
    EXPECT_EQ(128, u[37]);
    // Every request size maps to the smallest class that holds it.
    for (uint32_t n = 1; n <= 128; ++n) {
        uint32_t c = ModelHeap::unitsToClass[n - 1];
        EXPECT_GE(u[c], n) << n;
        if (c > 0) {
            EXPECT_LT(u[c - 1], n) << n;
        }
    }
}

TEST(ModelHeapReserve, ResetMarksFollowTheHeapSize)
{
    struct Case {
        uint32_t mib;
        uint32_t unitBytes;
        uint32_t textBytes;
    };
    const Case cases[] = {
        {1, 917448, 131128}, {32, 29360100, 4194332}, {3, 0, 0}}; // 3 MiB: only the rule
    for (const Case& c : cases) {
        ModelHeap heap;
        ASSERT_TRUE(heap.heapReserve(c.mib));
        heap.heapReset();
        uint32_t size = c.mib << 20;
        EXPECT_EQ(size, heap.sizeBytes());
        EXPECT_EQ(0u, heap.textEnd);
        EXPECT_EQ(size, heap.highMark);
        EXPECT_EQ(heap.unitsBase, heap.lowMark);
        EXPECT_EQ(size - heap.unitsBase, (size / 96) * 84) << c.mib;
        EXPECT_EQ(0u, (size - heap.unitsBase) % kUnitSize) << c.mib;
        if (c.unitBytes != 0) {
            EXPECT_EQ(c.unitBytes, size - heap.unitsBase);
            EXPECT_EQ(c.textBytes, heap.unitsBase);
        }
        EXPECT_EQ(0, heap.glueCountdown);
    }
}

TEST(ModelHeapReserve, RejectsSizesOutsideOneTo256)
{
    ModelHeap heap;
    EXPECT_FALSE(heap.heapReserve(0));
    EXPECT_FALSE(heap.heapReserve(257));
    EXPECT_EQ(0u, heap.sizeBytes());
}

TEST(ModelHeapReserve, SameSizeKeepsEveryByteAndMark)
{
    ModelHeap heap;
    ASSERT_TRUE(heap.heapReserve(2));
    heap.heapReset();
    uint32_t ctx = heap.takeContextUnit();
    uint32_t block = heap.takeUnits(7);
    heap.pushFree(heap.takeUnits(2), 1);
    heap.textEnd = 1234;
    heap.glueCountdown = 77;
    for (uint32_t i = 0; i < heap.sizeBytes(); i += 4099)
        heap.bytes()[i] = uint8_t(i * 7);
    std::vector<uint8_t> before(heap.bytes(), heap.bytes() + heap.sizeBytes());
    const uint8_t* where = heap.bytes();
    uint32_t generation = heap.generation();

    ASSERT_TRUE(heap.heapReserve(2));
    EXPECT_EQ(where, heap.bytes());
    EXPECT_EQ(generation, heap.generation());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), heap.bytes()));
    EXPECT_EQ(1234u, heap.textEnd);
    EXPECT_EQ(77, heap.glueCountdown);
    EXPECT_EQ(ctx, heap.highMark);
    EXPECT_EQ(block + 8 * kUnitSize + 2 * kUnitSize, heap.lowMark);
    EXPECT_NE(0u, heap.freeHeads[1]);

    ASSERT_TRUE(heap.heapReserve(3));
    EXPECT_NE(generation, heap.generation());
    EXPECT_EQ(3u << 20, heap.sizeBytes());
    heap.heapRelease();
    EXPECT_EQ(0u, heap.sizeBytes());
    EXPECT_EQ(nullptr, heap.bytes());
}

TEST_F(FreshHeap, FirstContextIsTheLastUnitAndBlocksStartAtUnitsBase)
{
    EXPECT_EQ(heap.sizeBytes() - kUnitSize, heap.takeContextUnit());
    EXPECT_EQ(heap.sizeBytes() - 2 * kUnitSize, heap.takeContextUnit());
    uint32_t start = heap.unitsBase;
    EXPECT_EQ(start, heap.takeUnits(5)); // class of 6 units
    EXPECT_EQ(start + 6 * kUnitSize, heap.takeUnits(1));
    EXPECT_EQ(start + 7 * kUnitSize, heap.lowMark);
}

TEST_F(FreshHeap, FreedBlocksAreReusedLastInFirstOut)
{
    uint32_t a = heap.takeUnits(3);
    uint32_t b = heap.takeUnits(3);
    heap.pushFree(a, 2);
    heap.pushFree(b, 2);
    EXPECT_EQ(b, heap.takeUnits(3));
    EXPECT_EQ(a, heap.takeUnits(3));
    uint32_t mark = heap.lowMark;
    EXPECT_EQ(mark, heap.takeUnits(3));
}

TEST_F(FreshHeap, GrowMovesOnlyWhenTheClassChanges)
{
    struct Case {
        uint32_t oldUnits;
        bool moves;
    };
    const Case cases[] = {{1, true}, {4, true}, {5, false}, {6, true}, {13, false}, {127, false}};
    for (const Case& c : cases) {
        uint32_t block = heap.takeUnits(c.oldUnits);
        for (uint32_t i = 0; i < c.oldUnits * kUnitSize; ++i)
            heap.bytes()[block + i] = uint8_t(i + c.oldUnits);
        uint32_t grown = heap.growBlock(block, c.oldUnits);
        ASSERT_NE(0u, grown);
        EXPECT_EQ(c.moves, grown != block) << c.oldUnits;
        for (uint32_t i = 0; i < c.oldUnits * kUnitSize; ++i)
            ASSERT_EQ(uint8_t(i + c.oldUnits), heap.bytes()[grown + i]) << c.oldUnits;
        if (c.moves) {
            EXPECT_EQ(block, heap.freeHeads[ModelHeap::unitsToClass[c.oldUnits - 1]]);
        }
    }
}

TEST_F(FreshHeap, SplitFreesTheRestAsALargerThenASmallerPiece)
{
    // 128 units kept to 15: 113 left, no class of 113, so 112 + 1.
    uint32_t block = heap.takeUnits(128);
    heap.splitBlock(block, 37, 8);
    auto blocks = freeBlocks(heap);
    ASSERT_EQ(2u, blocks.size());
    EXPECT_EQ(std::make_pair(block + 15 * kUnitSize, 112u), blocks[0]);
    EXPECT_EQ(std::make_pair(block + 127 * kUnitSize, 1u), blocks[1]);
}

TEST_F(FreshHeap, ShrinkPrefersAFreeBlockOfTheNewClass)
{
    uint32_t spare = heap.takeUnits(2);
    uint32_t block = heap.takeUnits(6);
    markLive(heap, block);
    heap.pushFree(spare, 1);
    EXPECT_EQ(spare, heap.shrinkBlock(block, 6, 2));
    EXPECT_EQ(block, heap.freeHeads[4]);
    // Without one, the block is split in place.
    uint32_t other = heap.takeUnits(6);
    EXPECT_EQ(other, heap.shrinkBlock(other, 6, 2));
    EXPECT_EQ(other + 2 * kUnitSize, heap.freeHeads[3]);
}

// Merging runs of adjacent free blocks and cutting them back into classes.
TEST_F(FreshHeap, MergedRunsComeBackAsTheLargestFittingClassPlusATail)
{
    struct Case {
        std::vector<uint32_t> pieces;
        std::vector<std::pair<uint32_t, uint32_t>> expect;
    };
    // expect: (offset in units from the run start, units)
    const Case cases[] = {
        {{2, 3}, {{0, 4}, {4, 1}}}, // 5 = 4 + 1
        {{3, 4}, {{0, 6}, {6, 1}}}, // 7 = 6 + 1
        {{1, 1, 4}, {{0, 6}}},      // 6 exactly
        {{128, 128, 128, 52}, {{0, 128}, {128, 128}, {256, 128}, {384, 52}}},
        {{128, 128, 4, 1}, {{0, 128}, {128, 128}, {256, 4}, {260, 1}}}, // 261 = 2 x 128 + 4 + 1
        {{128, 1}, {{0, 128}, {128, 1}}}, // 129: one 128-unit block and one unit
    };
    for (const Case& c : cases) {
        heap.heapReset();
        heap.takeContextUnit();
        uint32_t start = heap.lowMark;
        std::vector<uint32_t> blocks;
        for (uint32_t units : c.pieces)
            blocks.push_back(heap.takeUnits(units));
        markLive(heap, heap.takeUnits(1)); // a live neighbour ends the run
        for (size_t i = 0; i < blocks.size(); ++i)
            heap.pushFree(blocks[i], ModelHeap::unitsToClass[c.pieces[i] - 1]);
        heap.mergeFreeBlocks();
        std::vector<std::pair<uint32_t, uint32_t>> expected;
        for (auto& e : c.expect)
            expected.push_back({start + e.first * kUnitSize, e.second});
        EXPECT_EQ(expected, freeBlocks(heap)) << c.pieces.size() << " pieces";
    }
}

TEST_F(FreshHeap, MergeLeavesTheGapAndLiveBlocksAlone)
{
    uint32_t a = heap.takeUnits(2);
    uint32_t live = heap.takeUnits(1);
    markLive(heap, live);
    uint32_t b = heap.takeUnits(2);
    // The gap after b holds leftovers that look like a stamp.
    store16(heap.bytes() + heap.lowMark, 0xFFFF);
    heap.pushFree(a, 1);
    heap.pushFree(b, 1);
    heap.mergeFreeBlocks();
    std::vector<std::pair<uint32_t, uint32_t>> expected = {{a, 2}, {b, 2}};
    EXPECT_EQ(expected, freeBlocks(heap));
}

TEST_F(FreshHeap, MergeNeverBuildsABlockOf65536Units)
{
    // 520 adjacent blocks of 128 units: 512 of them would make exactly 65,536
    // units, which a 16-bit count cannot hold.
    std::vector<uint32_t> blocks;
    for (int i = 0; i < 520; ++i)
        blocks.push_back(heap.takeUnits(128));
    ASSERT_EQ(blocks.back() + 128 * kUnitSize, heap.lowMark);
    for (uint32_t b : blocks)
        heap.pushFree(b, 37);
    heap.mergeFreeBlocks();
    auto after = freeBlocks(heap);
    ASSERT_EQ(520u, after.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(std::make_pair(blocks[i], 128u), after[i]);
    EXPECT_EQ(520u, listLength(heap, 37));
}

TEST_F(FreshHeap, MergeOfALongRunKeepsEveryUnit)
{
    // 600 single units in one run: cut into 128-unit blocks plus a rest.
    uint32_t start = heap.lowMark;
    std::vector<uint32_t> units;
    for (int i = 0; i < 600; ++i)
        units.push_back(heap.takeUnits(1));
    for (uint32_t u : units)
        heap.pushFree(u, 0);
    heap.mergeFreeBlocks();
    auto after = freeBlocks(heap);
    uint32_t covered = start;
    for (auto& b : after) {
        EXPECT_EQ(covered, b.first);
        covered = b.first + b.second * kUnitSize;
    }
    EXPECT_EQ(heap.lowMark, covered);
    EXPECT_EQ(4u, listLength(heap, 37)); // 512 units
    EXPECT_EQ(1u, listLength(heap, 27)); // the rest: 88 units, a class of its own
}

// The slow path: merge when the countdown is 0, split a larger block, else
// carve from the top of the space below the unit area.
class ExhaustedHeap : public FreshHeap {
protected:
    void SetUp() override
    {
        FreshHeap::SetUp();
        heap.lowMark = heap.highMark; // no gap left
    }
};

TEST_F(ExhaustedHeap, CarvesFromTheTextSpaceOnlyWhileMoreThanTheRequestRemains)
{
    struct Case {
        uint32_t units;
        uint32_t spare;
        bool carved;
    };
    const Case cases[] = {
        {1, 13, true}, {1, 12, false}, {5, 6 * kUnitSize + 1, true}, {5, 6 * kUnitSize, false}};
    for (const Case& c : cases) {
        heap.glueCountdown = 10;
        uint32_t top = heap.unitsBase;
        heap.textEnd = top - c.spare;
        uint32_t got = heap.takeUnits(c.units);
        uint32_t bytes = ModelHeap::classUnits[ModelHeap::unitsToClass[c.units - 1]] * kUnitSize;
        if (c.carved) {
            EXPECT_EQ(top - bytes, got);
            EXPECT_EQ(top - bytes, heap.unitsBase);
        } else {
            EXPECT_EQ(0u, got);
            EXPECT_EQ(top, heap.unitsBase);
        }
        EXPECT_EQ(9, heap.glueCountdown);
    }
}

TEST_F(ExhaustedHeap, ContextUnitsComeFromTheSlowPathToo)
{
    heap.glueCountdown = 10;
    uint32_t top = heap.unitsBase;
    EXPECT_EQ(top - kUnitSize, heap.takeContextUnit());
}

TEST_F(ExhaustedHeap, SplitsTheNextLargerFreeBlock)
{
    heap.glueCountdown = 10;
    uint32_t big = heap.unitsBase;
    heap.pushFree(big, 4); // 6 units
    EXPECT_EQ(big, heap.takeUnits(2));
    EXPECT_EQ(big + 2 * kUnitSize, heap.freeHeads[3]);
    EXPECT_EQ(10, heap.glueCountdown);
}

TEST_F(ExhaustedHeap, MergesOnlyWhenTheCountdownHasRunOut)
{
    // Two adjacent free units just below the old units base.
    heap.unitsBase -= 3 * kUnitSize;
    uint32_t a = heap.unitsBase;
    heap.pushFree(a, 0);
    heap.pushFree(a + kUnitSize, 0);
    markLive(heap, a + 2 * kUnitSize);

    heap.glueCountdown = 1; // no merge: carved from the text space instead
    uint32_t carved = heap.takeUnits(2);
    EXPECT_EQ(a - 2 * kUnitSize, carved);
    EXPECT_EQ(0, heap.glueCountdown);

    EXPECT_EQ(a, heap.takeUnits(2)); // merged, then served from class 1
    EXPECT_EQ(255, heap.glueCountdown);
}

} // namespace
