// Packs a list of source items into an archive: one entry per item, each
// file's data streamed from disk through the copy or the encoder, the
// scrambling and the volume set, so that memory stays bounded whatever the
// file sizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/console/progress_bar.h"
#include "tools/mrvpack/pack_options.h"
#include "tools/mrvpack/source_tree.h"
#include "tools/mrvpack/volume_set.h"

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

private:
    struct Coder;
    bool PackItem(const SourceItem& item);
    bool PackData(const SourceItem& item, FILE* input, EntryHeader& header);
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
