// Codes the blocks of an archive on several threads and hands them back in
// archive order. At most `jobs` blocks are being coded or wait to be taken
// at any time, so memory stays at about `jobs` models plus `jobs` blocks
// whatever the number of blocks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/mrvpack/block_coder.h"

class BlockPipeline {
public:
    BlockPipeline(const PackOptions& options, const std::vector<SourceItem>& items,
                  const std::vector<PackBlock>& blocks, uint64_t blockBytes, bool solid);
    ~BlockPipeline();

    // Reserves every thread's model; false when the memory is not there.
    bool Reserve(unsigned jobs);
    // Starts the threads on the models reserved.
    void Run();
    // The next block in archive order, once coded; `waiting` is called about
    // ten times a second meanwhile. Null after the last block.
    std::unique_ptr<CodedBlock> Next(const std::function<void()>& waiting);
    // Bytes of input read so far by all threads.
    uint64_t BytesRead() const { return bytesRead.load(); }

private:
    void Work(BlockCoder& coder);
    void Stop();

    const PackOptions& options;
    const std::vector<SourceItem>& items;
    const std::vector<PackBlock>& blocks;
    const bool solid;
    size_t memoryLimit;
    std::atomic<uint64_t> bytesRead{0};
    // Set when the archive is given up: the coders stop at the next file.
    std::atomic<bool> cancelled{false};

    std::mutex lock;
    std::condition_variable changed;
    unsigned jobs = 1;
    size_t nextToCode = 0;
    size_t nextToHand = 0;
    bool stopping = false;
    std::vector<std::unique_ptr<CodedBlock>> coded; // by block index, until handed out
    std::vector<std::unique_ptr<BlockCoder>> coders;
    std::vector<std::thread> threads;
};
