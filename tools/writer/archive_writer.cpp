/*
 * Builds an archive image in memory: the prefix, then the main header with its code-page record,
 * extra block and comment, then each entry's local header, name, extra field and stored bytes,
 * then the trailer and the end record. StoredForm gives each entry its stored bytes: the override
 * bytes, the raw data, or data encoded with the writer's own model; any tail is appended and the
 * result is scrambled when asked. Header fields follow the data unless an override flag is set.
 * Entries are encoded in order, because an order-1 entry continues the model the previous
 * compressed entry left.
 */
#include "tools/writer/archive_writer.h"

#include <cstdio>

#include "archive/crc32.h"
#include "archive/records.h"
#include "archive/scramble.h"
#include "decoder/encode_entry.h"
#include "decoder/model.h"
#include "decoder/model_heap.h"
#include "tools/writer/writer_records.h"

void PutU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Little-endian: 0x12345678 is written as 78 56 34 12.
void PutU32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutEndRecord(Bytes& out)
{
    uint8_t raw[kEndRecordSize];
    EncodeEndRecord(raw);
    out.insert(out.end(), raw, raw + sizeof raw);
}

// An empty vector's data() may be null, so a pointer to a literal is passed with length 0.
uint32_t WriterCrc32(const Bytes& data)
{
    return Crc32Update(0, data.empty() ? reinterpret_cast<const uint8_t*>("") : data.data(),
                       static_cast<uint32_t>(data.size()));
}

WriterEntry DirectoryEntry(const std::string& name, uint32_t attributes)
{
    WriterEntry entry;
    entry.name = name;
    entry.attributes = attributes;
    return entry;
}

WriterEntry StoredEntry(const std::string& name, const Bytes& data, uint32_t stamp)
{
    WriterEntry entry;
    entry.name = name;
    entry.data = data;
    entry.stamp = stamp;
    return entry;
}

// Only the packed parameters are set here; the data is encoded when the archive is built.
WriterEntry CompressedEntry(const std::string& name, const Bytes& data, int order, uint32_t mib)
{
    WriterEntry entry;
    entry.name = name;
    entry.data = data;
    entry.method = kMethodCompressed;
    entry.codingParameters = MakeCodingParameters(order, mib);
    return entry;
}

// A sub-record header carrying the tag and a 16-bit data length, followed by the data.
void AppendSubRecord(Bytes& extra, uint16_t tag, const Bytes& data)
{
    uint8_t raw[kSubRecordHeaderSize];
    EncodeSubRecordHeader(tag, static_cast<uint16_t>(data.size()), raw);
    extra.insert(extra.end(), raw, raw + sizeof raw);
    extra.insert(extra.end(), data.begin(), data.end());
}

void AppendUtRecord(Bytes& extra, uint64_t time1, uint64_t time2, uint64_t time3)
{
    const FileTime times[3] = {time1, time2, time3};
    Bytes data(kUtDataSize);
    EncodeUtRecord(times, data.data());
    AppendSubRecord(extra, kUtTag, data);
}

// The writer's own model, apart from the process-wide one the reader uses,
// kept across entries so that an order-1 entry continues the previous one.
struct ArchiveWriter::Encoder : ByteSink {
    ModelHeap heap;
    Model model{heap};
    // Points at the buffer of the entry being encoded and is set before each encodeEntry call.
    Bytes* target = nullptr;

    bool PutBytes(const uint8_t* data, size_t count) override
    {
        target->insert(target->end(), data, data + count);
        return true;
    }
};

// One Encoder per writer, so its model lasts across entries and across builds.
ArchiveWriter::ArchiveWriter() : encoder(new Encoder) {}
ArchiveWriter::~ArchiveWriter() = default;

bool ArchiveWriter::StoredForm(const WriterEntry& entry, Bytes& stored)
{
    if (!PlainStoredForm(entry, stored))
        return false;
    // The tail is appended before scrambling, so it is scrambled along with the data.
    stored.insert(stored.end(), entry.storedTail.begin(), entry.storedTail.end());
    if (entry.scramble && !stored.empty()) {
        uint8_t key[kScrambleKeySize];
        DeriveKeyFromPassword(entry.password.c_str(), static_cast<uint32_t>(entry.password.size()),
                              key);
        // Scrambles the whole buffer from offset 0 with a key derived on each call.
        ScrambleChunk(key, stored.data(), static_cast<uint32_t>(stored.size()), 0);
    }
    return true;
}

bool ArchiveWriter::PlainStoredForm(const WriterEntry& entry, Bytes& stored)
{
    // An override wins even over a compressed method.
    if (entry.useStored) {
        stored = entry.stored;
        return true;
    }
    if (entry.method != kMethodCompressed) {
        stored = entry.data;
        return true;
    }
    int order = CodingOrder(entry.codingParameters);
    uint32_t mib = CodingModelMiB(entry.codingParameters);
    // Same size keeps the heap's contents, as the reader's does.
    if (order != 1 && !encoder->heap.heapReserve(mib))
        return false;
    stored.clear();
    encoder->target = &stored;
    return encodeEntry(encoder->model, entry.data.data(), entry.data.size(), order, *encoder);
}

Bytes MainExtraBlock(const WriterMainHeader& header)
{
    Bytes block;
    // The CP record leads the block only when a code page is set.
    if (header.codePage != 0) {
        uint8_t record[kCodePageRecordSize];
        EncodeCodePageRecord(header.codePage, record);
        block.assign(record, record + sizeof record);
    }
    block.insert(block.end(), header.extraBlock.begin(), header.extraBlock.end());
    return block;
}

void PutMainHeader(Bytes& out, const WriterMainHeader& header, bool withComment)
{
    const Bytes extraBlock = MainExtraBlock(header);
    MainHeader fields = MainHeader();
    fields.version = header.version;
    fields.archiveStamp = header.archiveStamp;
    fields.secondArchiveStamp = header.secondArchiveStamp;
    fields.archiveFlags = header.archiveFlags;
    fields.extraLength = static_cast<uint16_t>(extraBlock.size());
    // A header without its comment also records a comment length of 0.
    fields.commentLength = static_cast<uint16_t>(withComment ? header.comment.size() : 0);
    uint8_t raw[kMainHeaderSize];
    EncodeMainHeader(fields, raw);
    out.insert(out.end(), raw, raw + sizeof raw);
    out.insert(out.end(), extraBlock.begin(), extraBlock.end());
    if (withComment)
        out.insert(out.end(), header.comment.begin(), header.comment.end());
}

uint8_t EntryFlags(const WriterEntry& entry)
{
    return static_cast<uint8_t>(entry.entryFlags | (entry.scramble ? kEntryScrambled : 0));
}

void PutLocalHeader(Bytes& out, const WriterEntry& entry, uint8_t flags, uint32_t storedSize)
{
    LocalHeader fields = LocalHeader();
    fields.codingParameters = entry.codingParameters;
    fields.stamp = entry.stamp;
    // Without an override, the CRC is taken over the unpacked data, not the stored bytes.
    fields.crc = entry.useCrc ? entry.crc : WriterCrc32(entry.data);
    fields.storedSize = storedSize;
    fields.unpackedSize =
        entry.useUnpackedSize ? entry.unpackedSize : static_cast<uint32_t>(entry.data.size());
    fields.method = entry.method;
    fields.entryFlags = flags;
    fields.attributes = entry.attributes;
    fields.nameLength =
        entry.useNameLength ? entry.nameLength : static_cast<uint16_t>(entry.name.size());
    fields.extraLength =
        entry.useExtraLength ? entry.extraLength : static_cast<uint16_t>(entry.extra.size());
    uint8_t raw[kLocalHeaderSize];
    EncodeLocalHeader(fields, raw);
    out.insert(out.end(), raw, raw + sizeof raw);
    // The actual name and extra bytes are written even when their recorded lengths were
    // overridden.
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), entry.extra.begin(), entry.extra.end());
}

bool ArchiveWriter::Build(Bytes& out)
{
    // Replaces any previous contents; the prefix comes first.
    out = prefix;
    PutMainHeader(out, mainHeader, true);

    for (const WriterEntry& entry : entries) {
        Bytes stored;
        // The first entry that cannot be encoded stops the build, leaving `out` partly filled.
        if (!StoredForm(entry, stored))
            return false;
        PutLocalHeader(out, entry, EntryFlags(entry),
                       entry.useStoredSize ? entry.storedSize
                                           : static_cast<uint32_t>(stored.size()));
        out.insert(out.end(), stored.begin(), stored.end());
    }
    // The trailer sits between the last entry and the end record.
    out.insert(out.end(), trailer.begin(), trailer.end());
    if (writeEndRecord)
        PutEndRecord(out);
    return true;
}

bool ArchiveWriter::WriteFile(const std::string& path)
{
    Bytes bytes;
    // A failed build creates no file.
    if (!Build(bytes))
        return false;
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A failure reported by fclose also fails the call, since buffered bytes are written there.
    return fclose(file) == 0 && written;
}
