#include "tools/mrvpack/packer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "archive/crc32.h"
#include "archive/records.h"
#include "archive/scramble.h"
#include "decoder/encode_entry.h"
#include "decoder/model.h"
#include "decoder/model_heap.h"
#include "tools/mrvpack/pe_checksum.h"

FileTime FileTimeNow()
{
    using namespace std::chrono;
    int64_t ticks =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
    return static_cast<FileTime>(ticks + 116444736000000000LL);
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
    bool PutBytes(const uint8_t* data, size_t count) override
    {
        if (key != nullptr) {
            scratch.assign(data, data + count);
            // In pieces a 32-bit length can hold; the position keeps them in step.
            for (size_t done = 0; done < count;) {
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
    const uint8_t* key = nullptr; // kScrambleKeySize bytes
    uint64_t position = 0;
    Bytes scratch;
};

// The packer's model, kept from entry to entry so that a continuation entry
// goes on with it exactly as the reader's decoder will.
struct Packer::Coder {
    explicit Coder(VolumeSet& volumes) : sink(volumes) {}
    ModelHeap heap;
    Model model{heap};
    StoredSink sink;
    uint8_t key[kScrambleKeySize] = {};
    bool modelStarted = false;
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

bool Packer::Pack(const std::vector<SourceItem>& items, const Bytes& stub,
                  const std::string& comment, PackSummary& summary)
{
    coder.reset(new Coder(volumes));
    DeriveKeyFromPassword(options.password.c_str(), static_cast<uint32_t>(options.password.size()),
                          coder->key);
    if (options.method == 1 && !coder->heap.heapReserve(options.memoryMiB)) {
        outOfMemory = true;
        return Fail("cannot have " + std::to_string(options.memoryMiB) + " MiB for the model");
    }
    // Solid as soon as one entry will continue another's model.
    size_t filesWithData = 0;
    for (const SourceItem& item : items)
        filesWithData += !item.isDirectory && item.size > 0 ? 1 : 0;
    solid = options.method == 1 && options.solid && filesWithData > 1;

    ArchiveSettings settings;
    settings.path = options.output;
    settings.volumeSize = options.volumeSize;
    settings.prefix = stub;
    settings.prefixChecksumAt = ChecksumFieldToKeep(stub);
    settings.archiveFlags = solid ? kArchiveSolid : 0;
    settings.stamp = FileTimeToStamp(FileTimeNow());
    settings.comment = comment;
    settings.codePage = static_cast<uint16_t>(options.codePage);
    if (!volumes.Open(settings))
        return Fail(volumes.Error());

    for (const SourceItem& item : items) {
        if (!PackItem(item)) {
            volumes.Abort();
            return false;
        }
    }
    if (!volumes.Finish())
        return Fail(volumes.Error());
    summary.entries = entries;
    summary.inputBytes = inputBytes;
    summary.outputBytes = volumes.BytesWritten();
    summary.volumes = volumes.Volumes();
    return true;
}

bool Packer::PackItem(const SourceItem& item)
{
    EntryHeader header;
    header.name = item.storedName;
    header.attributes = item.attributes;
    header.stamp = FileTimeToStamp(item.writeTime);
    AppendUtRecord(header.extra, item.creationTime, item.accessTime, item.writeTime);
    if (options.scramble)
        header.entryFlags = kEntryScrambled;
    progress.SetItem(item.localName);

    if (item.isDirectory) {
        header.entryFlags = 0;
        if (!volumes.BeginEntry(header, false) || !volumes.EndEntry(0, 0))
            return Fail(volumes.Error());
        ++entries;
        return true;
    }
    FILE* input = fopen(item.nativePath.c_str(), "rb");
    if (input == nullptr) {
        warn("skipped " + item.nativePath + ": " + strerror(errno));
        return true;
    }
    bool packed = PackData(item, input, header);
    fclose(input);
    return packed;
}

bool Packer::PackData(const SourceItem& item, FILE* input, EntryHeader& header)
{
    bool compress = options.method == 1 && item.size > 0;
    int order = options.order;
    if (compress) {
        header.method = kMethodCompressed;
        // Order field 0 (order 1) makes the reader go on with the model of the
        // previous compressed entry.
        if (solid && coder->modelStarted)
            order = 1;
        header.codingParameters = MakeCodingParameters(order, options.memoryMiB);
    }
    if (!volumes.BeginEntry(header, item.size > 0))
        return Fail(volumes.Error());
    coder->sink.StartEntry(options.scramble ? coder->key : nullptr);
    std::unique_ptr<EntryEncoder> encoder;
    if (compress) {
        encoder.reset(new EntryEncoder(coder->model, coder->sink));
        if (!encoder->begin(order))
            return Fail("the model cannot start for " + item.localName);
        coder->modelStarted = true;
    }

    static const size_t kReadSize = 1 << 20;
    std::vector<uint8_t> buffer(kReadSize);
    uint32_t crc = 0;
    uint64_t unpacked = 0;
    for (;;) {
        size_t want = kReadSize;
        if (kMaxEntrySize - unpacked < want)
            want = static_cast<size_t>(kMaxEntrySize - unpacked);
        size_t got = want == 0 ? 0 : fread(buffer.data(), 1, want, input);
        if (got > 0) {
            crc = Crc32Update(crc, buffer.data(), static_cast<uint32_t>(got));
            unpacked += got;
            bool written = compress ? encoder->feed(buffer.data(), got)
                                    : coder->sink.PutBytes(buffer.data(), got);
            if (!written)
                return Fail(volumes.Error().empty() ? "cannot encode " + item.localName
                                                    : volumes.Error());
            progress.Advance(got);
        }
        if (got < want || want == 0) {
            if (ferror(input))
                warn("read error in " + item.nativePath + ": kept its first " +
                     std::to_string(unpacked) + " bytes");
            else if (want == 0 && fgetc(input) != EOF)
                warn(item.nativePath + " grew past 4 GiB while being packed: kept its first " +
                     std::to_string(unpacked) + " bytes");
            break;
        }
    }
    if (compress && !encoder->finish())
        return Fail(volumes.Error().empty() ? "cannot encode " + item.localName : volumes.Error());
    if (!volumes.EndEntry(crc, static_cast<uint32_t>(unpacked)))
        return Fail(volumes.Error());
    inputBytes += unpacked;
    ++entries;
    return true;
}
