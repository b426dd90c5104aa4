/*
 * Writes an archive as one file or as volumes of at most settings.volumeSize bytes, each written
 * to a temporary file and renamed only by Finish. Open starts the first volume with the prefix and
 * the main header. Each entry is then BeginEntry, WriteData any number of times, and EndEntry.
 * When a volume fills, the entry continues in the next one under a repeated local header, and its
 * parts are recorded so that EndEntry can complete every part's header with the CRC, sizes and
 * flags. Finish adds the end record, optionally stamps the first file's checksum and renames;
 * Abort removes the temporary files that remain.
 */
#include "tools/mrvpack/volume_set.h"

#include <cerrno>
#include <cstring>

#include "archive/records.h"
#include "decoder/entry_io.h"
#include "tools/mrvpack/pack_system.h"
#include "tools/mrvpack/pe_checksum.h"
#include "tools/writer/writer_records.h"

namespace {

// Room kept at the end of every volume for the header that closes it: the
// 38-byte volume-end header, or the 4-byte end record.
const uint64_t kClosingRoom = kLocalHeaderSize;
// A part that neither starts nor ends an entry must be longer than one chunk:
// the reader moves to the next volume at most once per chunk.
const uint64_t kMaxPart = 0xFFFFFFFFu;

// Both archive stamps take the same value, and `first` tells PutMainHeader whether this header
// opens the set.
Bytes MainHeaderBytes(const ArchiveSettings& settings, bool first)
{
    WriterMainHeader header;
    header.version = kNewestVersion;
    header.archiveStamp = settings.stamp;
    header.secondArchiveStamp = settings.stamp;
    header.archiveFlags = settings.archiveFlags;
    header.codePage = settings.codePage;
    header.comment = settings.comment;
    Bytes out;
    PutMainHeader(out, header, first);
    return out;
}

} // namespace

// Stores the message and returns false, so that a failing step can be written as return Fail(...).
bool VolumeSet::Fail(const std::string& message)
{
    error = message;
    return false;
}

// The data room left in the current volume once kClosingRoom is kept for its closing header;
// unlimited when volumes have no size. Example: 1000-byte volumes with 900 bytes used leave 1000 -
// 938 = 62.
uint64_t VolumeSet::Room() const
{
    if (settings.volumeSize == 0)
        return UINT64_MAX;
    uint64_t used = volumeBytes + kClosingRoom;
    return used >= settings.volumeSize ? 0 : settings.volumeSize - used;
}

bool VolumeSet::Put(const void* data, size_t count)
{
    // A zero count skips fwrite, so an empty prefix may pass any pointer. Every byte written
    // counts toward both the volume and the total.
    if (count != 0 && fwrite(data, 1, count, file) != count)
        return Fail("cannot write " + temporaryNames.back() + ": " + strerror(errno));
    volumeBytes += count;
    totalBytes += count;
    return true;
}

bool VolumeSet::Open(const ArchiveSettings& wanted)
{
    settings = wanted;
    // Checked before any file is created, so a bad setting leaves nothing behind.
    if (settings.comment.size() > 0xFFFF)
        return Fail("the comment is longer than 65535 bytes");
    if (settings.volumeSize != 0 && settings.volumeSize < kMinimumVolumeSize)
        return Fail("a volume must hold at least " + std::to_string(kMinimumVolumeSize) + " bytes");
    if (!StartVolume())
        return false;
    Bytes header = MainHeaderBytes(settings, true);
    if (settings.volumeSize != 0 && Room() < header.size())
        return Fail("the first volume cannot even hold the self-extractor and the main header");
    return Put(header.data(), header.size());
}

bool VolumeSet::StartVolume()
{
    uint32_t index = static_cast<uint32_t>(finalNames.size());
    // The first volume takes the target path, and each later one's name is derived from the
    // previous volume's final name.
    std::string target = index == 0 ? settings.path : NextVolumePath(finalNames.back());
    std::string temporary = TemporaryNameFor(target);
    file = fopen(temporary.c_str(), "w+b");
    if (file == nullptr)
        return Fail("cannot create " + temporary + ": " + strerror(errno));
    static const size_t kStreamBuffer = 1 << 20;
    setvbuf(file, nullptr, _IOFBF, kStreamBuffer);
    temporaryNames.push_back(temporary);
    finalNames.push_back(target);
    volumeBytes = 0;
    // Only the first volume starts with the prefix; each later volume starts with a main header
    // marked as not first.
    if (index == 0)
        return Put(settings.prefix.data(), settings.prefix.size());
    Bytes header = MainHeaderBytes(settings, false);
    return Put(header.data(), header.size());
}

bool VolumeSet::CloseVolume()
{
    if (file == nullptr)
        return true;
    // `file` is cleared even when fclose fails, so a later call does not close it twice.
    bool closed = fclose(file) == 0;
    file = nullptr;
    if (!closed)
        return Fail("cannot write " + temporaryNames.back() + ": " + strerror(errno));
    return true;
}

bool VolumeSet::WriteLocalHeader(uint32_t storedSize, uint8_t flags)
{
    // Value-initialized, so the CRC and unpacked size stay zero until Patch fills them in.
    LocalHeader fields = LocalHeader();
    fields.codingParameters = current.codingParameters;
    fields.stamp = current.stamp;
    fields.storedSize = storedSize; // the CRC and unpacked size are completed by EndEntry
    fields.method = current.method;
    fields.entryFlags = flags;
    fields.attributes = current.attributes;
    fields.nameLength = static_cast<uint16_t>(current.name.size());
    fields.extraLength = static_cast<uint16_t>(current.extra.size());
    uint8_t raw[kLocalHeaderSize];
    EncodeLocalHeader(fields, raw);
    Bytes out(raw, raw + sizeof raw);
    out.insert(out.end(), current.name.begin(), current.name.end());
    out.insert(out.end(), current.extra.begin(), current.extra.end());
    return Put(out.data(), out.size());
}

bool VolumeSet::EndVolumeBetweenEntries()
{
    // A header that is no entry: the reader goes on with the next volume's
    // first header.
    EntryHeader saved = current;
    // A blank header carrying only kEntryVolumeEnd is written. `current` is restored afterwards
    // because BeginEntry has already set it to the new entry.
    current = EntryHeader();
    bool written = WriteLocalHeader(0, kEntryVolumeEnd);
    current = saved;
    return written && CloseVolume() && StartVolume();
}

bool VolumeSet::BeginEntry(const EntryHeader& header, bool hasData)
{
    if (header.name.empty() || header.name.size() > kMaxNameLength)
        return Fail("an entry name must have 1 to 259 bytes");
    if (header.extra.size() > 0xFFFF)
        return Fail("an extra field is longer than 65535 bytes");
    current = header;
    // Only the scrambled flag is kept from the caller's flags; EndEntry adds the continuation flag
    // per part.
    current.entryFlags &= kEntryScrambled;
    // One data byte is reserved when the entry has data, so its header is not placed where no data
    // can follow it.
    uint64_t need = kLocalHeaderSize + header.name.size() + header.extra.size() + (hasData ? 1 : 0);
    if (Room() < need) {
        if (!EndVolumeBetweenEntries())
            return false;
        // A fresh volume is tried only once; if the header still does not fit there, a new volume
        // will not help.
        if (Room() < need)
            return Fail("the volume size is too small for the entry " + header.name);
    }
    parts.clear();
    // Each part records its volume index, where its header starts and how many data bytes it
    // holds.
    parts.push_back(Part{static_cast<uint32_t>(finalNames.size() - 1), TellFile(file), 0});
    inEntry = true;
    return WriteLocalHeader(0, current.entryFlags);
}

bool VolumeSet::WriteData(const uint8_t* data, size_t count)
{
    while (count > 0) {
        uint64_t room = Room();
        if (room == 0) {
            // Cut here only now that more data is known to follow, so that
            // every part holds at least one byte.
            if (!CloseVolume() || !StartVolume())
                return false;
            parts.push_back(Part{static_cast<uint32_t>(finalNames.size() - 1), TellFile(file), 0});
            if (!WriteLocalHeader(0, current.entryFlags))
                return false;
            // Each continued part must be able to take more than one chunk, since the reader moves
            // to the next volume at most once per chunk.
            if (Room() <= kChunkSize)
                return Fail("the volume size is too small to continue the entry " + current.name);
            continue;
        }
        Part& part = parts.back();
        uint64_t take = count < room ? count : room;
        // The part's stored size must fit the 32-bit field of its header.
        if (part.storedSize + take > kMaxPart)
            return Fail("the stored data of " + current.name +
                        " passes 4 GiB in one volume: use volumes of at most 4 GiB");
        if (!Put(data, static_cast<size_t>(take)))
            return false;
        part.storedSize += take;
        data += take;
        count -= static_cast<size_t>(take);
    }
    return true;
}

// The CRC, stored size and unpacked size are adjacent: one write.
static_assert(kLocalStoredSizeOffset == kLocalCrcOffset + 4 &&
                  kLocalUnpackedSizeOffset == kLocalStoredSizeOffset + 4,
              "the fields completed in place are one run of bytes");

bool VolumeSet::Patch(const Part& part, uint32_t crc, uint32_t unpackedSize, uint8_t flags)
{
    // Holds the three fields, which are written together because the static_assert proves they are
    // contiguous.
    uint8_t fields[kLocalUnpackedSizeOffset + 4 - kLocalCrcOffset];
    StoreU32(fields, crc);
    StoreU32(fields + (kLocalStoredSizeOffset - kLocalCrcOffset),
             static_cast<uint32_t>(part.storedSize));
    StoreU32(fields + (kLocalUnpackedSizeOffset - kLocalCrcOffset), unpackedSize);
    // The open volume is written through its own handle, and its position is restored afterwards;
    // an earlier volume is reopened for update and closed again.
    bool inCurrent = part.volume + 1 == finalNames.size() && file != nullptr;
    FILE* target = inCurrent ? file : fopen(temporaryNames[part.volume].c_str(), "r+b");
    if (target == nullptr)
        return Fail("cannot reopen " + temporaryNames[part.volume] + ": " + strerror(errno));
    uint64_t end = inCurrent ? TellFile(file) : 0;
    bool written = SeekFile(target, part.headerOffset + kLocalCrcOffset) &&
                   fwrite(fields, 1, sizeof fields, target) == sizeof fields &&
                   SeekFile(target, part.headerOffset + kLocalEntryFlagsOffset) &&
                   fputc(flags, target) != EOF;
    if (inCurrent)
        written = SeekFile(target, end) && written;
    else
        written = fclose(target) == 0 && written;
    if (!written)
        return Fail("cannot complete a header in " + temporaryNames[part.volume]);
    return true;
}

bool VolumeSet::EndEntry(uint32_t crc, uint32_t unpackedSize)
{
    inEntry = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        uint8_t flags = current.entryFlags;
        // Every part but the last gets kEntryContinues, which tells the reader that the entry goes
        // on in the next volume.
        if (i + 1 < parts.size())
            flags |= kEntryContinues;
        // Every part carries the whole entry's CRC: the reader compares the
        // one of the part it ends in.
        if (!Patch(parts[i], crc, unpackedSize, flags))
            return false;
    }
    parts.clear();
    return true;
}

bool VolumeSet::Finish()
{
    if (file == nullptr || inEntry)
        return Fail("the archive was not completed");
    Bytes end;
    PutEndRecord(end);
    if (!Put(end.data(), end.size()) || fflush(file) != 0 || !CloseVolume())
        return false;
    // The checksum covers the whole first file, archive included.
    std::string reason;
    // Skipped when prefixChecksumAt is 0; otherwise the checksum is stamped after the first file
    // is closed and before any rename.
    if (settings.prefixChecksumAt != 0 &&
        !StampPeChecksum(temporaryNames[0], settings.prefixChecksumAt, reason))
        return Fail(reason);
    for (size_t i = 0; i < temporaryNames.size(); ++i) {
        std::string reason;
        if (!ReplaceTarget(temporaryNames[i], finalNames[i], reason)) {
            // The volumes already renamed stay: the set is incomplete anyway,
            // and they replaced what was there before.
            temporaryNames.erase(temporaryNames.begin(), temporaryNames.begin() + i);
            return Fail("cannot rename to " + finalNames[i] + ": " + reason);
        }
    }
    temporaryNames.clear();
    return true;
}

void VolumeSet::Abort()
{
    // Closes without checking the result, then deletes every temporary volume, leaving files that
    // already have their final names in place.
    if (file != nullptr) {
        fclose(file);
        file = nullptr;
    }
    for (const std::string& name : temporaryNames)
        RemoveFile(name);
    temporaryNames.clear();
}
