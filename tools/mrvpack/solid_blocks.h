// How a solid archive's files are arranged for coding on several threads:
// files of one type next to each other, so that they share a model, then cut
// into blocks that each start a model of their own. Both depend only on the
// files and the options, never on the number of threads, so that the same
// input gives the same archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/mrvpack/source_tree.h"

struct PackBlock {
    size_t first = 0; // index of the block's first item
    size_t end = 0;   // one past its last
    uint64_t bytes = 0;
};

// Folders first, in the order given (a folder before what it holds), then
// the files by extension (ASCII letters in either case alike), then by stored
// name. Equal keys keep their order.
void OrderByType(std::vector<SourceItem>& items);

// Consecutive runs of items of about `blockBytes` of data each: a block ends
// before the file that would take it past the size, so only a file larger
// than the size makes a larger block. Items without data never start a block
// of their own.
std::vector<PackBlock> GroupIntoBlocks(const std::vector<SourceItem>& items, uint64_t blockBytes);

// The block size when none is given: large enough that the model has filled
// and restarted several times within a block anyway, so that the cut costs
// little.
uint64_t DefaultBlockBytes(uint32_t memoryMiB);
