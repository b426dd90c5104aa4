/*
 * Drives one archive from a list of source items to finished volumes. Pack decides whether the
 * archive is solid, orders and groups the items into blocks, reserves model memory, then opens the
 * VolumeSet with the stub as its prefix. Compressed items come back from BlockPipeline as coded
 * blocks and go through WriteBlock; stored items go one by one through PackItem and PackStored.
 * Both paths send entry data through the Coder's StoredSink, which scrambles it with the key
 * derived from the password when asked. Any failure records its message through Fail, and Pack
 * then aborts the volumes instead of finishing them.
 */
#include "tools/mrvpack/packer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "archive/crc32.h"
#include "archive/records.h"
#include "archive/scramble.h"
#include "tools/mrvpack/block_pipeline.h"
#include "tools/mrvpack/file_chunks.h"
#include "tools/mrvpack/pe_checksum.h"
#include "tools/mrvpack/solid_blocks.h"

// Counts microseconds of the system clock times ten, so in 100-nanosecond ticks, then adds the
// same fixed offset that ArchiveTime adds, so both give values on one FileTime scale.
FileTime FileTimeNow()
{
    using namespace std::chrono;
    int64_t ticks =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
    return static_cast<FileTime>(ticks + 116444736000000000LL);
}

// The archive's own stamp, from what it holds rather than from the clock, so
// that packing the same files again gives the same bytes: SOURCE_DATE_EPOCH
// when the build that packs sets it, else the newest last-write time.
static FileTime ArchiveTime(const std::vector<SourceItem>& items)
{
    // The variable counts only when its whole text parses as a number, is not empty and not
    // negative; the upper bound keeps seconds times 10,000,000 plus the offset inside a signed
    // 64-bit value.
    const char* epoch = getenv("SOURCE_DATE_EPOCH");
    char* end = nullptr;
    long long seconds = epoch != nullptr ? strtoll(epoch, &end, 10) : -1;
    if (epoch != nullptr && *epoch != '\0' && *end == '\0' && seconds >= 0 &&
        seconds < 0x7FFFFFFFFFLL)
        return static_cast<FileTime>(seconds * 10000000LL + 116444736000000000LL);
    // Without a usable variable the newest last-write time wins; with no items or only zero times,
    // the clock is the last resort.
    FileTime newest = 0;
    for (const SourceItem& item : items)
        newest = item.writeTime > newest ? item.writeTime : newest;
    return newest != 0 ? newest : FileTimeNow();
}

// The stored bytes on their way to the volumes: scrambled when asked, at
// their position in the entry's stored data.
class StoredSink : public ByteSink {
public:
    explicit StoredSink(VolumeSet& volumes) : volumes(volumes) {}
    void StartEntry(const uint8_t* entryKey)
    {
        key = entryKey;
        position = 0;
    }
    // Scrambled bytes go to a copy so the caller's buffer is left as it was; position then
    // advances by count so the next call scrambles from the right offset within the entry.
    bool PutBytes(const uint8_t* data, size_t count) override
    {
        if (key != nullptr) {
            scratch.assign(data, data + count);
            // In pieces a 32-bit length can hold; the position keeps them in step.
            for (size_t done = 0; done < count;) {
                // Example: 3 GiB in one call goes as three pieces of 1 GiB at offsets position,
                // position + 1 GiB and position + 2 GiB.
                uint32_t piece = static_cast<uint32_t>(std::min<size_t>(count - done, 1u << 30));
                ScrambleChunk(key, scratch.data() + done, piece, position + done);
                done += piece;
            }
            data = scratch.data();
        }
        position += count;
        return volumes.WriteData(data, count);
    }

private:
    VolumeSet& volumes;
    // Points into the Coder's key; null means bytes pass through unchanged.
    const uint8_t* key = nullptr; // kScrambleKeySize bytes
    // Bytes of the current entry already passed on; StartEntry resets it to 0.
    uint64_t position = 0;
    Bytes scratch;
};

// What the writing thread keeps across entries: the scrambling key and the
// sink that scrambles.
struct Packer::Coder {
    explicit Coder(VolumeSet& volumes) : sink(volumes) {}
    StoredSink sink;
    // Filled once per Pack from the password, the empty one included, and shared by every
    // scrambled entry.
    uint8_t key[kScrambleKeySize] = {};
};

Packer::Packer(const PackOptions& options, ProgressBar& progress, const WarningSink& warn)
    : options(options), progress(progress), warn(warn)
{
}

Packer::~Packer() = default;

bool Packer::Fail(const std::string& message)
{
    error = message;
    return false;
}

unsigned Packer::Jobs(const PackOptions& options)
{
    if (options.jobs != 0)
        return options.jobs;
    // hardware_concurrency may report 0 when it cannot tell; one thread is then used.
    unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : processors;
}

bool Packer::Pack(const std::vector<SourceItem>& given, const Bytes& stub,
                  const std::string& comment, PackSummary& summary)
{
    // A new Coder per call binds the sink to this packer's volumes and derives the key before any
    // entry is written.
    coder.reset(new Coder(volumes));
    DeriveKeyFromPassword(options.password.c_str(), static_cast<uint32_t>(options.password.size()),
                          coder->key);
    // Solid as soon as one entry will continue another's model.
    size_t filesWithData = 0;
    for (const SourceItem& item : given)
        filesWithData += !item.isDirectory && item.size > 0 ? 1 : 0;
    solid = options.method == 1 && options.solid && filesWithData > 1;
    std::vector<SourceItem> items = given;
    // Type ordering is applied only to solid archives and skipped when the caller's order must
    // stay.
    if (solid && !options.keepOrder)
        OrderByType(items);

    uint64_t blockBytes =
        options.blockBytes != 0 ? options.blockBytes : DefaultBlockBytes(options.memoryMiB);
    std::vector<PackBlock> blocks = GroupIntoBlocks(items, blockBytes);
    std::unique_ptr<BlockPipeline> pipeline;
    if (options.method == 1) {
        pipeline.reset(new BlockPipeline(options, items, blocks, blockBytes, options.solid));
        // Memory for every coding thread is reserved before volumes.Open is called, so a shortfall
        // returns early with OutOfMemory set for the caller.
        if (!pipeline->Reserve(Jobs(options))) {
            outOfMemory = true;
            return Fail("cannot have " + std::to_string(options.memoryMiB) + " MiB for each model");
        }
    }

    ArchiveSettings settings;
    settings.path = options.output;
    settings.volumeSize = options.volumeSize;
    settings.prefix = stub;
    // 0 when the stub is empty, not a readable program, or carries no checksum; otherwise the
    // offset of its checksum field.
    settings.prefixChecksumAt = ChecksumFieldToKeep(stub);
    settings.archiveFlags = solid ? kArchiveSolid : 0;
    settings.stamp = FileTimeToStamp(ArchiveTime(items));
    settings.comment = comment;
    settings.codePage = static_cast<uint16_t>(options.codePage);
    if (!volumes.Open(settings))
        return Fail(volumes.Error());

    bool packed = true;
    if (pipeline) {
        pipeline->Run();
        uint64_t shown = 0;
        // Adds only the input read since the last call, so calling it both while Next waits and
        // after each block counts every byte once.
        auto showProgress = [&]() {
            uint64_t read = pipeline->BytesRead();
            progress.Advance(read - shown);
            shown = read;
        };
        // Next returns null when no blocks remain; a failed write stops taking more.
        while (std::unique_ptr<CodedBlock> block = pipeline->Next(showProgress)) {
            showProgress();
            if (!WriteBlock(items, *block)) {
                packed = false;
                break;
            }
        }
    } else {
        // Method 0: each item is read and written in turn, stopping at the first failure.
        for (size_t i = 0; i < items.size() && packed; ++i)
            packed = PackItem(items[i]);
    }
    // Error already holds the message that Fail set on the way here.
    if (!packed) {
        volumes.Abort();
        return false;
    }
    if (!volumes.Finish())
        return Fail(volumes.Error());
    summary.entries = entries;
    summary.inputBytes = inputBytes;
    summary.outputBytes = volumes.BytesWritten();
    summary.volumes = volumes.Volumes();
    return true;
}

EntryHeader Packer::HeaderFor(const SourceItem& item) const
{
    EntryHeader header;
    header.name = item.storedName;
    header.attributes = item.attributes;
    header.stamp = FileTimeToStamp(item.writeTime);
    AppendUtRecord(header.extra, item.creationTime, item.accessTime, item.writeTime);
    // Only files carry the scrambled flag; folders have no data to scramble.
    if (options.scramble && !item.isDirectory)
        header.entryFlags = kEntryScrambled;
    return header;
}

bool Packer::WriteBlock(const std::vector<SourceItem>& items, CodedBlock& block)
{
    // A block stops at its first failure, and so does the archive: its last
    // entry is then the one that failed.
    size_t whole = block.entries.size() - (block.error.empty() || block.entries.empty() ? 0 : 1);
    for (size_t i = 0; i < whole; ++i) {
        const CodedEntry& coded = block.entries[i];
        const SourceItem& item = items[coded.item];
        // An entry whose file could not be opened leaves no entry in the archive, only its
        // warnings.
        if (!coded.opened) {
            for (const std::string& message : coded.warnings)
                warn(message);
            continue;
        }
        progress.SetItem(item.localName);
        EntryHeader header = HeaderFor(item);
        header.method = coded.method;
        header.codingParameters = coded.codingParameters;
        // The second argument tells whether data follows; a stored size of 0 starts an entry with
        // none.
        if (!volumes.BeginEntry(header, coded.storedSize > 0))
            return Fail(volumes.Error());
        coder->sink.StartEntry(options.scramble && !item.isDirectory ? coder->key : nullptr);
        // Exactly storedSize bytes are taken from the block's data for this entry, through the
        // sink so that scrambling applies.
        bool copied = block.data.Read(coded.storedSize, [this](const uint8_t* data, size_t count) {
            return coder->sink.PutBytes(data, count);
        });
        if (!copied)
            return Fail(volumes.Error().empty() ? block.data.Error() : volumes.Error());
        for (const std::string& message : coded.warnings)
            warn(message);
        if (!volumes.EndEntry(coded.crc, coded.unpackedSize))
            return Fail(volumes.Error());
        inputBytes += coded.unpackedSize;
        ++entries;
    }
    if (!block.error.empty())
        return Fail(block.error);
    return true;
}

bool Packer::PackItem(const SourceItem& item)
{
    EntryHeader header = HeaderFor(item);
    progress.SetItem(item.localName);

    if (item.isDirectory) {
        // A folder is an entry with no data, CRC 0 and size 0.
        if (!volumes.BeginEntry(header, false) || !volumes.EndEntry(0, 0))
            return Fail(volumes.Error());
        ++entries;
        return true;
    }
    FILE* input = fopen(item.nativePath.c_str(), "rb");
    // An unreadable file only warns and returns true, so the archive goes on without it.
    if (input == nullptr) {
        warn("skipped " + item.nativePath + ": " + strerror(errno));
        return true;
    }
    bool packed = PackStored(item, input, header);
    // Closed whether or not packing succeeded.
    fclose(input);
    return packed;
}

bool Packer::PackStored(const SourceItem& item, FILE* input, EntryHeader& header)
{
    if (!volumes.BeginEntry(header, item.size > 0))
        return Fail(volumes.Error());
    // Only files reach here, so the key is used whenever scrambling is asked for.
    coder->sink.StartEntry(options.scramble ? coder->key : nullptr);

    std::vector<uint8_t> buffer;
    FileRead read;
    // Each chunk goes through the sink and then counts toward progress; a refused write stops
    // ReadFileChunks.
    auto take = [&](const uint8_t* data, size_t count) {
        if (!coder->sink.PutBytes(data, count))
            return false;
        progress.Advance(count);
        return true;
    };
    if (!ReadFileChunks(input, item.nativePath, buffer, take, read))
        return Fail(volumes.Error());
    if (!read.warning.empty())
        warn(read.warning);
    // The CRC and size come from the bytes actually read, not from item.size.
    if (!volumes.EndEntry(read.crc, static_cast<uint32_t>(read.bytes)))
        return Fail(volumes.Error());
    inputBytes += read.bytes;
    ++entries;
    return true;
}
