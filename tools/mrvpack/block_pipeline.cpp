/*
 * Runs a pool of BlockCoder threads over the block list and hands finished blocks to one consumer
 * in index order. Work claims the next block index under the lock, codes that block without the
 * lock, and parks the result in coded[index]. Next waits for coded[nextToHand] and moves it out. A
 * worker may only claim a block less than `jobs` ahead of the next one to hand out, which bounds
 * how many coded blocks are held. Reserve must come before Run, and the destructor stops and joins
 * the threads.
 */
#include "tools/mrvpack/block_pipeline.h"

#include <chrono>

#include "tools/mrvpack/pack_system.h"

BlockPipeline::BlockPipeline(const PackOptions& options, const std::vector<SourceItem>& items,
                             const std::vector<PackBlock>& blocks, uint64_t blockBytes, bool solid)
    : options(options), items(items), blocks(blocks), solid(solid), coded(blocks.size())
{
    // A block's coded form rarely exceeds its input by much; one that holds a
    // file larger than the block size goes on to disk past this.
    uint64_t limit = blockBytes + blockBytes / 8 + (1u << 20);
    // Example: a 64 MiB block gives 64 + 8 + 1 = 73 MiB in memory. The limit is capped at 1 GiB.
    memoryLimit = static_cast<size_t>(limit < (1u << 30) ? limit : (1u << 30));
}

BlockPipeline::~BlockPipeline()
{
    Stop();
}

void BlockPipeline::Stop()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        // `cancelled` also makes a coder in the middle of a block give it up at its next check.
        cancelled = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
}

bool BlockPipeline::Reserve(unsigned wanted)
{
    // Example: 8 jobs asked for 3 blocks gives 3 coders. With no blocks at all, one coder is still
    // made.
    jobs = wanted == 0 ? 1 : wanted;
    // No more threads than blocks: a model that would never be used costs
    // its memory all the same.
    if (jobs > blocks.size())
        jobs = blocks.size() == 0 ? 1 : static_cast<unsigned>(blocks.size());
    for (unsigned i = 0; i < jobs; ++i) {
        coders.emplace_back(new BlockCoder(options, bytesRead));
        if (!coders.back()->Reserve())
            return false;
    }
    return true;
}

void BlockPipeline::Run()
{
    for (size_t i = 0; i < coders.size(); ++i)
        threads.emplace_back([this, i]() { Work(*coders[i]); });
}

void BlockPipeline::Work(BlockCoder& coder)
{
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this]() {
            // Example with jobs 2: once blocks 0 and 1 are claimed and block 0 is not yet handed
            // out, block 2 waits until Next takes block 0.
            return stopping || nextToCode >= blocks.size() || nextToCode < nextToHand + jobs;
        });
        if (stopping || nextToCode >= blocks.size())
            return;
        size_t index = nextToCode++;
        // The lock is released while coding, so other workers and Next can go on.
        hold.unlock();
        std::unique_ptr<CodedBlock> block(new CodedBlock(
            TemporaryNameFor(options.output) + "-" + std::to_string(index), memoryLimit));
        coder.Code(items, blocks[index], solid, cancelled, *block);
        hold.lock();
        coded[index] = std::move(block);
        changed.notify_all();
    }
}

std::unique_ptr<CodedBlock> BlockPipeline::Next(const std::function<void()>& waiting)
{
    std::unique_lock<std::mutex> hold(lock);
    if (nextToHand >= blocks.size())
        return nullptr;
    while (!coded[nextToHand]) {
        // The timed wait lets `waiting` run about ten times a second even when no block finishes.
        changed.wait_for(hold, std::chrono::milliseconds(100));
        if (!coded[nextToHand]) {
            hold.unlock();
            // The callback runs without the lock, so workers can store their results meanwhile.
            waiting();
            hold.lock();
        }
    }
    std::unique_ptr<CodedBlock> block = std::move(coded[nextToHand++]);
    hold.unlock();
    // Handing a block out frees a place in the window, so a worker that waits on it can claim the
    // next block.
    changed.notify_all();
    return block;
}
