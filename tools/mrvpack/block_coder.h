// Codes one block of files with a model of its own: reads each file, keeps
// its CRC and sizes and its coded bytes, and notes what went wrong, all for
// the thread that writes the archive in order. Several coders run at once,
// each with its own model heap; nothing is shared but the count of bytes read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decoder/model.h"
#include "decoder/model_heap.h"
#include "tools/mrvpack/pack_options.h"
#include "tools/mrvpack/solid_blocks.h"
#include "tools/mrvpack/source_tree.h"
#include "tools/mrvpack/spill_buffer.h"

struct CodedEntry {
    size_t item = 0;
    bool opened = true; // false: the file could not be read and has no entry
    std::vector<std::string> warnings;
    uint8_t method = 0;
    uint32_t codingParameters = 0;
    uint32_t crc = 0;
    uint32_t unpackedSize = 0;
    uint64_t storedSize = 0;
};

struct CodedBlock {
    CodedBlock(const std::string& spillPath, size_t memoryLimit) : data(spillPath, memoryLimit) {}
    SpillBuffer data; // the entries' stored bytes, one after the other
    std::vector<CodedEntry> entries;
    std::string error; // not empty: the archive cannot be made
};

class BlockCoder {
public:
    BlockCoder(const PackOptions& options, std::atomic<uint64_t>& bytesRead);
    // The model's memory; false when the system does not give it.
    bool Reserve();
    // solid: the files after the block's first continue its model. Stops
    // early, with an error, once `cancelled` is set.
    void Code(const std::vector<SourceItem>& items, const PackBlock& block, bool solid,
              const std::atomic<bool>& cancelled, CodedBlock& out);

private:
    bool CodeFile(const SourceItem& item, FILE* input, bool continues,
                  const std::atomic<bool>& cancelled, CodedBlock& out, CodedEntry& entry);

    const PackOptions& options;
    std::atomic<uint64_t>& bytesRead;
    ModelHeap heap;
    Model model{heap};
    std::vector<uint8_t> buffer;
};
