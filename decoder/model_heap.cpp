#include "decoder/model_heap.h"

#include <cstdlib>

#include "decoder/heap_bytes.h"

namespace {

struct ClassTables {
    uint8_t classUnits[kClassCount];
    uint8_t unitsToClass[kMaxBlockUnits];
};

// 1..4 in steps of 1, 6..12 in steps of 2, 15..24 in steps of 3, 28..128 in
// steps of 4: fine grain for the small lists that dominate, coarse above.
constexpr ClassTables buildClassTables()
{
    ClassTables t{};
    uint32_t units = 0;
    for (uint32_t i = 0; i < kClassCount; ++i) {
        uint32_t step = i < 4 ? 1 : i < 8 ? 2 : i < 12 ? 3 : 4;
        units += step;
        t.classUnits[i] = uint8_t(units);
    }
    uint32_t cls = 0;
    for (uint32_t n = 1; n <= kMaxBlockUnits; ++n) {
        if (t.classUnits[cls] < n)
            ++cls;
        t.unitsToClass[n - 1] = uint8_t(cls);
    }
    return t;
}

constexpr ClassTables kTables = buildClassTables();
static_assert(kTables.classUnits[kClassCount - 1] == kMaxBlockUnits,
              "the last class holds 128 units");

// While merging, a free block's first unit is a header: stamp, unit count and
// the links of a circular list. The stamp cannot start a live block: contexts
// start with a count of 1..256, lists with a frequency byte of at most 128.
constexpr uint32_t kMergeStamp = 0xFFFF;
constexpr uint32_t kMaxMergedUnits = 0x10000; // the count field is 16 bits

void* allocateFromLibrary(size_t bytes)
{
    return std::malloc(bytes);
}
void releaseToLibrary(void* block, size_t)
{
    std::free(block);
}
const HeapMemorySource kLibraryMemory = {allocateFromLibrary, releaseToLibrary};
// Null for the library's: a pointer set at start-up would cost the
// self-extractor a writable section of its file.
const HeapMemorySource* gMemorySource = nullptr;

} // namespace

void setHeapMemorySource(const HeapMemorySource* source)
{
    gMemorySource = source;
}

const uint8_t ModelHeap::classUnits[kClassCount] = {
    1,  2,  3,  4,  6,  8,  10, 12, 15, 18, 21, 24,  28,  32,  36,  40,  44,  48,  52,
    56, 60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100, 104, 108, 112, 116, 120, 124, 128};

const uint8_t ModelHeap::unitsToClass[kMaxBlockUnits] = {
#define MRV_ROW(k)                                                                                 \
    kTables.unitsToClass[k], kTables.unitsToClass[k + 1], kTables.unitsToClass[k + 2],             \
        kTables.unitsToClass[k + 3]
    MRV_ROW(0),   MRV_ROW(4),   MRV_ROW(8),   MRV_ROW(12), MRV_ROW(16),  MRV_ROW(20),  MRV_ROW(24),
    MRV_ROW(28),  MRV_ROW(32),  MRV_ROW(36),  MRV_ROW(40), MRV_ROW(44),  MRV_ROW(48),  MRV_ROW(52),
    MRV_ROW(56),  MRV_ROW(60),  MRV_ROW(64),  MRV_ROW(68), MRV_ROW(72),  MRV_ROW(76),  MRV_ROW(80),
    MRV_ROW(84),  MRV_ROW(88),  MRV_ROW(92),  MRV_ROW(96), MRV_ROW(100), MRV_ROW(104), MRV_ROW(108),
    MRV_ROW(112), MRV_ROW(116), MRV_ROW(120), MRV_ROW(124)
#undef MRV_ROW
};

ModelHeap::~ModelHeap()
{
    heapRelease();
}

bool ModelHeap::heapReserve(uint32_t mib)
{
    if (mib < 1 || mib > 256)
        return false;
    uint32_t wanted = mib << 20;
    if (base != nullptr && size == wanted)
        return true;
    heapRelease();
    // Not cleared: the model only reads what it wrote since the last reset,
    // and untouched pages then never become resident.
    source = gMemorySource != nullptr ? gMemorySource : &kLibraryMemory;
    base = static_cast<uint8_t*>(source->allocate(wanted));
    if (base == nullptr)
        return false;
    size = wanted;
    ++allocationCount;
    return true;
}

void ModelHeap::heapRelease()
{
    if (size != 0 || base != nullptr) {
        source->release(base, size);
        base = nullptr;
        size = 0;
        ++allocationCount;
    }
}

void ModelHeap::heapReset()
{
    for (uint32_t& head : freeHeads)
        head = 0;
    textEnd = 0;
    highMark = size;
    unitsBase = lowMark = size - (size / 96) * 84;
    glueCountdown = 0;
}

uint32_t ModelHeap::moveToLargerBlock(uint32_t block, uint32_t oldUnits)
{
    uint32_t moved = takeUnits(oldUnits + 1);
    if (moved == 0)
        return 0;
    std::memcpy(base + moved, base + block, oldUnits * kUnitSize);
    pushFree(block, unitsToClass[oldUnits - 1]);
    return moved;
}

uint32_t ModelHeap::shrinkBlock(uint32_t block, uint32_t oldUnits, uint32_t newUnits)
{
    uint32_t oldClass = unitsToClass[oldUnits - 1];
    uint32_t newClass = unitsToClass[newUnits - 1];
    if (oldClass == newClass)
        return block;
    if (freeHeads[newClass] != 0) {
        uint32_t moved = popFree(newClass);
        std::memcpy(base + moved, base + block, newUnits * kUnitSize);
        pushFree(block, oldClass);
        return moved;
    }
    splitBlock(block, oldClass, newClass);
    return block;
}

void ModelHeap::splitBlock(uint32_t block, uint32_t oldClass, uint32_t newClass)
{
    uint32_t rest = classUnits[oldClass] - classUnits[newClass];
    uint32_t tail = block + classUnits[newClass] * kUnitSize;
    uint32_t restClass = unitsToClass[rest - 1];
    if (classUnits[restClass] != rest) {
        // No class of exactly that size: the largest smaller class first.
        --restClass;
        pushFree(tail, restClass);
        tail += classUnits[restClass] * kUnitSize;
        rest -= classUnits[restClass];
    }
    pushFree(tail, unitsToClass[rest - 1]);
}

uint32_t ModelHeap::takeUnitsSlow(uint32_t sizeClass)
{
    if (glueCountdown == 0) {
        glueCountdown = 255;
        mergeFreeBlocks();
        if (freeHeads[sizeClass] != 0)
            return popFree(sizeClass);
    }
    for (uint32_t larger = sizeClass + 1; larger < kClassCount; ++larger) {
        if (freeHeads[larger] != 0) {
            uint32_t block = popFree(larger);
            splitBlock(block, larger, sizeClass);
            return block;
        }
    }
    --glueCountdown;
    uint32_t bytesWanted = classUnits[sizeClass] * kUnitSize;
    if (unitsBase - textEnd > bytesWanted) {
        unitsBase -= bytesWanted;
        return unitsBase;
    }
    return 0;
}

void ModelHeap::mergeFreeBlocks()
{
    if (lowMark != highMark)
        base[lowMark] = 0; // the gap must never look stamped

    // The list's sentinel is reference 0; its links live here, not in the heap.
    uint32_t sentinelNext = 0;
    uint32_t sentinelPrev = 0;
    auto next = [&](uint32_t ref) { return ref == 0 ? sentinelNext : load32(base + ref + 4); };
    auto prev = [&](uint32_t ref) { return ref == 0 ? sentinelPrev : load32(base + ref + 8); };
    auto setNext = [&](uint32_t ref, uint32_t to) {
        if (ref == 0)
            sentinelNext = to;
        else
            store32(base + ref + 4, to);
    };
    auto setPrev = [&](uint32_t ref, uint32_t to) {
        if (ref == 0)
            sentinelPrev = to;
        else
            store32(base + ref + 8, to);
    };
    auto unlink = [&](uint32_t ref) {
        uint32_t after = next(ref);
        uint32_t before = prev(ref);
        setNext(before, after);
        setPrev(after, before);
    };
    auto count = [&](uint32_t ref) { return uint32_t(load16(base + ref + 2)); };

    for (uint32_t sizeClass = 0; sizeClass < kClassCount; ++sizeClass) {
        while (freeHeads[sizeClass] != 0) {
            uint32_t block = popFree(sizeClass);
            uint32_t first = sentinelNext;
            setNext(block, first);
            setPrev(block, 0);
            setPrev(first, block);
            sentinelNext = block;
            store16(base + block, kMergeStamp);
            store16(base + block + 2, classUnits[sizeClass]);
        }
    }

    for (uint32_t block = sentinelNext; block != 0; block = next(block)) {
        for (;;) {
            uint32_t units = count(block);
            uint32_t neighbour = block + units * kUnitSize;
            // The first context sits in the heap's last unit and is never
            // freed, so a free block always has a neighbour; the bound only
            // keeps a damaged heap from being read past its end.
            if (neighbour + kUnitSize > size)
                break;
            if (load16(base + neighbour) != kMergeStamp)
                break;
            uint32_t joined = units + count(neighbour);
            if (joined >= kMaxMergedUnits)
                break;
            unlink(neighbour);
            store16(base + block + 2, joined);
        }
    }

    while (sentinelNext != 0) {
        uint32_t block = sentinelNext;
        unlink(block);
        uint32_t units = count(block);
        while (units > kMaxBlockUnits) {
            pushFree(block, kClassCount - 1);
            block += kMaxBlockUnits * kUnitSize;
            units -= kMaxBlockUnits;
        }
        uint32_t sizeClass = unitsToClass[units - 1];
        if (classUnits[sizeClass] != units) {
            --sizeClass;
            uint32_t tailUnits = units - classUnits[sizeClass]; // 1, 2 or 3
            pushFree(block + classUnits[sizeClass] * kUnitSize, tailUnits - 1);
        }
        pushFree(block, sizeClass);
    }
}
