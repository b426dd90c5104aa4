// The streaming side of the container format: records go straight to disk
// as an entry's data arrives, in bounded memory, and each local header is
// completed in place once its entry's sizes and CRC are known. With a volume
// size the archive is cut into volume files: an entry's data continues in the
// next volume under a header of its own, and a volume that ends between two
// entries ends with a volume-end header. Every file is written under a
// temporary name and renamed only when the whole archive is complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/writer/archive_writer.h"

struct ArchiveSettings {
    std::string path;            // the first volume (or the only file)
    uint64_t volumeSize = 0;     // 0: one file
    Bytes prefix;                // the self-extractor stub, before the first volume's archive
    size_t prefixChecksumAt = 0; // not 0: the prefix's PE checksum field, recomputed at the end
    uint16_t archiveFlags = 0;
    uint32_t stamp = 0;    // DOS stamp of the archive
    uint16_t codePage = 0; // of the names and comment, recorded in every volume
    std::string comment;   // in the first volume only
};

struct EntryHeader {
    std::string name;
    Bytes extra;
    uint8_t method = 0;
    uint32_t codingParameters = 0;
    uint32_t stamp = 0;
    uint8_t entryFlags = 0; // the scrambled bit; the volume bits are the writer's
    uint32_t attributes = 0;
};

class VolumeSet {
public:
    ~VolumeSet() { Abort(); }

    // The smallest volume that can hold a continuation part the reader can
    // follow: a main header, the longest header, more than one 32 KiB chunk
    // of data and the closing header.
    static const uint64_t kMinimumVolumeSize = 65536;

    bool Open(const ArchiveSettings& settings);
    // hasData: the entry will write at least one stored byte.
    bool BeginEntry(const EntryHeader& header, bool hasData);
    bool WriteData(const uint8_t* data, size_t count);
    bool EndEntry(uint32_t crc, uint32_t unpackedSize);
    // The end record, then every temporary file moves under its final name.
    bool Finish();
    // Closes and deletes whatever was written; the targets stay untouched.
    void Abort();

    const std::string& Error() const { return error; }
    uint64_t BytesWritten() const { return totalBytes; }
    const std::vector<std::string>& Volumes() const { return finalNames; }

private:
    struct Part {
        uint32_t volume;
        uint64_t headerOffset;
        uint64_t storedSize;
    };

    uint64_t Room() const;
    bool Put(const void* data, size_t count);
    bool StartVolume();
    bool CloseVolume();
    bool EndVolumeBetweenEntries();
    bool WriteLocalHeader(uint32_t storedSize, uint8_t flags);
    bool Patch(const Part& part, uint32_t crc, uint32_t unpackedSize, uint8_t flags);
    bool Fail(const std::string& message);

    ArchiveSettings settings;
    FILE* file = nullptr;
    uint64_t volumeBytes = 0;
    uint64_t totalBytes = 0;
    std::vector<std::string> temporaryNames;
    std::vector<std::string> finalNames;
    EntryHeader current;
    std::vector<Part> parts;
    bool inEntry = false;
    std::string error;
};
