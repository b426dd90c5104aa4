// Writes archives in the container format: a main header with its extra
// block and comment, local headers with every field settable (hostile values
// included), "UT" and other sub-records, stored or compressed data, the end
// record, and an appended mode after any prefix bytes. Used by the tests, the
// demo and the packer. Reports failures by result, never by exception.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

struct WriterMainHeader {
    uint16_t version = 1;
    uint32_t archiveStamp = 0;
    uint32_t secondArchiveStamp = 0;
    uint16_t archiveFlags = 0; // 0x40: solid
    // The code page of the names and the comment; when not 0, a "CP" record
    // saying so leads the extra block, in every volume.
    uint16_t codePage = 0;
    Bytes extraBlock; // the rest of the extra block, as given
    std::string comment;
};

struct WriterEntry {
    std::string name;   // stored as is, no terminating zero
    Bytes data;         // the entry's unpacked data
    uint8_t method = 0; // 0 stored, 1 compressed (encoded from data), others as given
    uint32_t codingParameters = 0;
    uint32_t stamp = 0;
    uint8_t entryFlags = 0;
    uint32_t attributes = 0x20;
    Bytes extra; // the extra field, built with the helpers below or raw

    // Overrides for damaged and hostile archives; unset fields follow the data.
    bool useStored = false; // write `stored` as the stored bytes instead of data's form
    Bytes stored;
    // Bytes after the data's stored form, inside the stored size (and
    // scrambled with it): the header frames more than a decoder reads.
    Bytes storedTail;
    bool useCrc = false;
    uint32_t crc = 0;
    bool useStoredSize = false;
    uint32_t storedSize = 0;
    bool useUnpackedSize = false;
    uint32_t unpackedSize = 0;
    bool useNameLength = false; // a name length that differs from the name written
    uint16_t nameLength = 0;
    bool useExtraLength = false;
    uint16_t extraLength = 0;

    // Scrambles the stored bytes with the key of `password` and sets bit 0
    // of the flags (volume_writer.cpp has the rest of the volume side).
    bool scramble = false;
    std::string password;
};

// Where a multi-volume archive's volumes end: after `storedOffset` bytes of
// entry `entry`'s stored data, which then continues in the next volume. An
// offset of 0 ends the volume before the entry with a volume-end header;
// so does a cut at entry index entries.size(), before the end record. An
// offset equal to the previous cut's gives an empty continuation part.
struct VolumeCut {
    size_t entry;
    uint32_t storedOffset;
};

// A directory entry: attribute 0x10 and no data.
WriterEntry DirectoryEntry(const std::string& name, uint32_t attributes = 0x10);
WriterEntry StoredEntry(const std::string& name, const Bytes& data, uint32_t stamp = 0);
// order 2..16 (1 continues the previous compressed entry's model), 1..256 MiB.
WriterEntry CompressedEntry(const std::string& name, const Bytes& data, int order, uint32_t mib);

void AppendSubRecord(Bytes& extra, uint16_t tag, const Bytes& data);
// Times 1, 2 and 3 (3 is the last-write time), each written high half first.
void AppendUtRecord(Bytes& extra, uint64_t time1, uint64_t time2, uint64_t time3);

uint32_t WriterCrc32(const Bytes& data);

class ArchiveWriter {
public:
    ArchiveWriter();
    ~ArchiveWriter();

    WriterMainHeader mainHeader;
    // Bytes before the archive: a program image for an appended archive.
    Bytes prefix;
    // Bytes after the last entry in place of the end record's position
    // (a damaged signature, say); the end record follows unless turned off.
    Bytes trailer;
    bool writeEndRecord = true;

    void Add(const WriterEntry& entry) { entries.push_back(entry); }
    std::vector<WriterEntry> entries;

    // False when a compressed entry cannot be encoded.
    bool Build(Bytes& out);
    bool WriteFile(const std::string& path);

    // The archive as volumes of at most `volumeSize` bytes each (the prefix
    // counts in the first), split where the space runs out. Volumes after
    // the first carry the main header without its comment. False when an
    // entry cannot be encoded or the size leaves no room to make progress.
    bool BuildVolumes(uint32_t volumeSize, std::vector<Bytes>& volumes);
    // The same with the volume ends given; false for cuts out of order or
    // beyond an entry's stored data.
    bool BuildVolumesAt(const std::vector<VolumeCut>& cuts, std::vector<Bytes>& volumes);

private:
    struct Encoder;
    bool StoredForm(const WriterEntry& entry, Bytes& stored);
    bool PlainStoredForm(const WriterEntry& entry, Bytes& stored);
    // The stored forms of all entries, in order, scrambled where asked.
    bool StoredForms(std::vector<Bytes>& forms);
    bool AssembleVolumes(const std::vector<Bytes>& forms, const std::vector<VolumeCut>& cuts,
                         std::vector<Bytes>& volumes);
    std::unique_ptr<Encoder> encoder;
};

// Little-endian helpers, also handy for hand-made fixtures.
void PutU16(Bytes& out, uint16_t value);
void PutU32(Bytes& out, uint32_t value);
void PutEndRecord(Bytes& out);

// Volume names by the reader's rule (archive/volume_name.h), for paths of
// any length: the name that follows `path`, and the name of volume `index`
// of the set whose first volume is `firstPath` (index 0). Empty when a name
// cannot be made.
std::string NextVolumePath(const std::string& path);
std::string VolumeName(const std::string& firstPath, uint32_t index);
// The names of the volumes after `firstPath` as the reader follows them:
// `count` paths, the first path included. Empty when a name does not fit
// the reader's path buffers.
std::vector<std::string> VolumePaths(const std::string& firstPath, size_t count);
