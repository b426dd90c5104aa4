// Packs a list of source items into an archive: one entry per item. Stored
// data streams from disk through the scrambling to the volume set; compressed
// data is coded in blocks on several threads (block_pipeline.h) and written
// in archive order, so that the bytes do not depend on the number of threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/console/progress_bar.h"
#include "tools/mrvpack/pack_options.h"
#include "tools/mrvpack/source_tree.h"
#include "tools/mrvpack/volume_set.h"

struct CodedBlock;

// The format keeps an entry's unpacked size in 32 bits.
const uint64_t kMaxEntrySize = 0xFFFFFFFFu;

FileTime FileTimeNow();

struct PackSummary {
    uint32_t entries = 0;
    uint64_t inputBytes = 0;
    uint64_t outputBytes = 0;
    std::vector<std::string> volumes;
};

class Packer {
public:
    Packer(const PackOptions& options, ProgressBar& progress, const WarningSink& warn);
    ~Packer();

    // archiveFlags, comment and stub come from the caller; false with Error()
    // on a failure that stops the whole archive (nothing is left behind).
    bool Pack(const std::vector<SourceItem>& items, const Bytes& stub, const std::string& comment,
              PackSummary& summary);
    const std::string& Error() const { return error; }
    bool OutOfMemory() const { return outOfMemory; }

    // The threads to code on: the option's, or one per processor.
    static unsigned Jobs(const PackOptions& options);

private:
    struct Coder;
    EntryHeader HeaderFor(const SourceItem& item) const;
    bool WriteBlock(const std::vector<SourceItem>& items, CodedBlock& block);
    bool PackItem(const SourceItem& item);
    bool PackStored(const SourceItem& item, FILE* input, EntryHeader& header);
    bool Fail(const std::string& message);

    const PackOptions& options;
    ProgressBar& progress;
    const WarningSink& warn;
    VolumeSet volumes;
    std::unique_ptr<Coder> coder;
    bool solid = false;
    bool outOfMemory = false;
    uint64_t inputBytes = 0;
    uint32_t entries = 0;
    std::string error;
};
