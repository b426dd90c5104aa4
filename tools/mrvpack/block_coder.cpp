/*
 * Encodes one block's files into a CodedBlock's spill buffer, with one entry per item in block
 * order. Code opens each file and hands it to CodeFile. CodeFile streams the file's chunks either
 * through an EntryEncoder on the coder's own model or as raw bytes, then records the entry's
 * method, parameters, CRC and sizes. In a solid block each compressed file after the first
 * continues the previous one's model, so files must be coded in order. The first error in
 * out.error ends the block.
 */
#include "tools/mrvpack/block_coder.h"

#include <cerrno>
#include <cstring>

#include "archive/crc32.h"
#include "archive/records.h"
#include "decoder/encode_entry.h"
#include "tools/mrvpack/file_chunks.h"
#include "tools/mrvpack/packer.h"

BlockCoder::BlockCoder(const PackOptions& options, std::atomic<uint64_t>& bytesRead)
    : options(options), bytesRead(bytesRead)
{
}

bool BlockCoder::Reserve()
{
    return heap.heapReserve(options.memoryMiB);
}

void BlockCoder::Code(const std::vector<SourceItem>& items, const PackBlock& block, bool solid,
                      const std::atomic<bool>& cancelled, CodedBlock& out)
{
    bool modelStarted = false;
    // Only out.error stops the loop; warnings alone let it go on.
    for (size_t i = block.first; i < block.end && out.error.empty(); ++i) {
        const SourceItem& item = items[i];
        // An entry is added even for directories and unopened files, so the entries line up with
        // the items from block.first to block.end.
        out.entries.emplace_back();
        CodedEntry& entry = out.entries.back();
        entry.item = i;
        if (item.isDirectory)
            continue;
        FILE* input = fopen(item.nativePath.c_str(), "rb");
        if (input == nullptr) {
            entry.opened = false;
            entry.warnings.push_back("skipped " + item.nativePath + ": " + strerror(errno));
            continue;
        }
        // Compression goes by the size recorded for the item, not by what is read now. An item
        // listed as empty is stored raw, with no method set.
        bool compress = item.size > 0;
        bool coded =
            CodeFile(item, input, compress && solid && modelStarted, cancelled, out, entry);
        // The model counts as started after the first non-empty file.
        modelStarted = modelStarted || compress;
        fclose(input);
        // A failure that set no message takes the spill buffer's own error if it has one, else a
        // generic one that names the file.
        if (!coded && out.error.empty())
            out.error =
                out.data.Error().empty() ? "cannot encode " + item.localName : out.data.Error();
    }
}

bool BlockCoder::CodeFile(const SourceItem& item, FILE* input, bool continues,
                          const std::atomic<bool>& cancelled, CodedBlock& out, CodedEntry& entry)
{
    bool compress = item.size > 0;
    // Order field 0 (order 1) makes the reader go on with the model of the
    // previous compressed entry.
    int order = continues ? 1 : options.order;
    std::unique_ptr<EntryEncoder> encoder;
    if (compress) {
        entry.method = kMethodCompressed;
        entry.codingParameters = MakeCodingParameters(order, options.memoryMiB);
        encoder.reset(new EntryEncoder(model, out.data));
        if (!encoder->begin(order)) {
            out.error = "the model cannot start for " + item.localName;
            return false;
        }
    }
    // The stored size is the growth of the block's shared buffer from here on.
    uint64_t before = out.data.Size();

    // This check also runs before reading, so a file that yields no bytes, and so never calls
    // `take`, still notices cancellation.
    if (cancelled) {
        out.error = "cancelled";
        return false;
    }
    FileRead read;
    auto take = [&](const uint8_t* data, size_t count) {
        if (cancelled) {
            out.error = "cancelled";
            return false;
        }
        if (!(compress ? encoder->feed(data, count) : out.data.PutBytes(data, count)))
            return false;
        bytesRead += count;
        return true;
    };
    if (!ReadFileChunks(input, item.nativePath, buffer, take, read))
        return false;
    if (!read.warning.empty())
        entry.warnings.push_back(read.warning);
    if (compress && !encoder->finish())
        return false;
    entry.crc = read.crc;
    // ReadFileChunks stops read.bytes at kMaxEntrySize.
    entry.unpackedSize = static_cast<uint32_t>(read.bytes);
    entry.storedSize = out.data.Size() - before;
    return true;
}
