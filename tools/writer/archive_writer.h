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
    uint32_t stampA = 0;
    uint32_t stampB = 0;
    uint16_t archiveFlags = 0; // 0x40: solid
    Bytes extraBlock;
    std::string comment;
};

struct WriterEntry {
    std::string name;       // stored as is, no terminating zero
    Bytes data;             // the entry's unpacked data
    uint8_t method = 0;     // 0 stored, 1 compressed (encoded from data), others as given
    uint32_t codingParameters = 0;
    uint32_t stamp = 0;
    uint8_t entryFlags = 0;
    uint32_t attributes = 0x20;
    Bytes extra;            // the extra field, built with the helpers below or raw

    // Overrides for damaged and hostile archives; unset fields follow the data.
    bool useStored = false; // write `stored` as the stored bytes instead of data's form
    Bytes stored;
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

private:
    struct Encoder;
    bool StoredForm(const WriterEntry& entry, Bytes& stored);
    std::unique_ptr<Encoder> encoder;
};

// Little-endian helpers, also handy for hand-made fixtures.
void PutU16(Bytes& out, uint16_t value);
void PutU32(Bytes& out, uint32_t value);
