// The model heap: one block of 1..256 MiB that holds the whole prediction
// model (contexts, symbol lists and a copy of the recent text), with a unit
// allocator of its own. Which block is reused, how free blocks merge and when
// memory runs out decide when the model restarts, and the compressor made the
// same decisions, so every rule here is part of the coding format.
//
// References are byte offsets from the heap start; 0 means "none" (the text
// area starts at offset 0 but no text position and no object is ever 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/heap_bytes.h"

enum : uint32_t {
    kUnitSize = 12,       // a context, or two symbol states
    kClassCount = 38,     // free-list size classes
    kMaxBlockUnits = 128, // the largest block (a list of 256 states)
};

// Where heap blocks come from. The default takes them from the C library; a
// platform layer may supply one that asks the system for large pages, which
// spares a big model most of its address-translation misses.
struct HeapMemorySource {
    void* (*allocate)(size_t bytes); // nullptr when there is no memory
    void (*release)(void* block, size_t bytes);
};
// Process-wide; nullptr restores the default. Set it before the first
// reservation: a block goes back to the source that gave it.
void setHeapMemorySource(const HeapMemorySource* source);

class ModelHeap {
public:
    ModelHeap() = default;
    ~ModelHeap();
    ModelHeap(const ModelHeap&) = delete;
    ModelHeap& operator=(const ModelHeap&) = delete;

    // Keeps a heap of the same size with all its bytes; otherwise frees the
    // old one and allocates mib MiB (not cleared). False when mib is outside
    // 1..256 or the allocation fails; the heap is then absent.
    bool heapReserve(uint32_t mib);
    void heapRelease();
    // Empty free lists, the four marks at their start positions, the next
    // slow allocation merges. Only a model restart calls it.
    void heapReset();

    // The fast paths are inline: a deep model takes a unit for almost every
    // byte it codes.
    uint32_t takeContextUnit()
    {
        if (highMark != lowMark)
            return highMark -= kUnitSize;
        if (freeHeads[0] != 0)
            return popFree(0);
        return takeUnitsSlow(0);
    }
    uint32_t takeUnits(uint32_t units)
    { // 1..128
        uint32_t sizeClass = unitsToClass[units - 1];
        if (freeHeads[sizeClass] != 0)
            return popFree(sizeClass);
        uint32_t bytesWanted = classUnits[sizeClass] * kUnitSize;
        if (lowMark + bytesWanted <= highMark) {
            uint32_t block = lowMark;
            lowMark += bytesWanted;
            return block;
        }
        return takeUnitsSlow(sizeClass);
    }
    // For a block of oldUnits units that must hold one unit more. None when no
    // block is left; the old block then stays in place.
    uint32_t growBlock(uint32_t block, uint32_t oldUnits)
    {
        if (unitsToClass[oldUnits - 1] == unitsToClass[oldUnits])
            return block;
        return moveToLargerBlock(block, oldUnits);
    }
    uint32_t shrinkBlock(uint32_t block, uint32_t oldUnits, uint32_t newUnits);
    void pushFree(uint32_t block, uint32_t sizeClass)
    {
        store32(base + block, freeHeads[sizeClass]);
        freeHeads[sizeClass] = block;
    }
    uint32_t popFree(uint32_t sizeClass)
    {
        uint32_t block = freeHeads[sizeClass];
        freeHeads[sizeClass] = load32(base + block);
        return block;
    }

    // The slow path and its helpers; public so that the allocator's rules can
    // be checked directly.
    uint32_t takeUnitsSlow(uint32_t sizeClass);
    uint32_t moveToLargerBlock(uint32_t block, uint32_t oldUnits);
    void splitBlock(uint32_t block, uint32_t oldClass, uint32_t newClass);
    void mergeFreeBlocks();

    uint8_t* bytes() const { return base; }
    uint32_t sizeBytes() const { return size; }
    // Changes whenever a new block is allocated, so that a model can tell that
    // the heap under it was replaced.
    uint32_t generation() const { return allocationCount; }

    static const uint8_t classUnits[kClassCount];
    static const uint8_t unitsToClass[kMaxBlockUnits];

    // Region marks, as offsets: text [0, textEnd), spare space up to
    // unitsBase, blocks [unitsBase, lowMark), gap, contexts [highMark, size).
    uint32_t textEnd = 0;
    uint32_t unitsBase = 0;
    uint32_t lowMark = 0;
    uint32_t highMark = 0;
    uint32_t freeHeads[kClassCount] = {};
    uint8_t glueCountdown = 0;

private:
    uint8_t* base = nullptr;
    uint32_t size = 0;
    const HeapMemorySource* source = nullptr; // the one that gave base
    uint32_t allocationCount = 0;
};
