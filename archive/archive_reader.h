// The format reader: it finds the archive in its file, walks the entries
// (following them across volumes), moves each entry's data through the copy,
// the decoder or a pass-over to a sink, checks every CRC-32 and reports
// failures where they are found. Where the data goes, and what the user sees
// of it, is not its business (extract/ composes it with the output side and
// the display).
//
// A reader's life is one walk: constructed, it opens the archive and reads
// its main header; then NextEntry, Entry and ReadData or PassOverData for
// each entry; destroyed, it closes what it opened.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Reporter;
class ReaderCore;

// Where an entry's data goes, one call per buffer of up to 256 KiB (no hot
// path: the decoder's per-byte loop fills whole buffers first).
class EntrySink {
public:
    // False refuses the data (a failed write): nothing more of the entry is
    // delivered.
    virtual bool Take(const uint8_t* data, uint32_t count) = 0;
    // Asked after every delivery: true ends the entry's data there (the user
    // asked to stop the run).
    virtual bool StopRequested() = 0;

protected:
    ~EntrySink() = default;
};

// Told when the walk goes on in the next volume.
class VolumeEvents {
public:
    // Returns true once the next volume, `path` (the `number`th further
    // one), is there, asking the user as often as it takes; false when they
    // give up.
    virtual bool AwaitVolume(const char* path, int number) = 0;
    // The walk goes on in the volume `path`.
    virtual void VolumeOpened(const char* path) = 0;

protected:
    ~VolumeEvents() = default;
};

// What the reader tells of the current entry, from the header of the part
// read last (right after NextEntry, its first part). The name stays valid
// until the next entry is read.
struct EntryInfo {
    const char* name;         // the stored bytes; empty for a nameless entry
    bool nameTooLong;         // nameless because its name is too long to use
    const char* longNameHead; // then its first bytes
    uint32_t unpackedSize;
    uint32_t storedSize; // of this volume's part
    uint32_t crc;
    uint32_t attributes;
    bool directory;
    bool scrambled;
    bool continues; // its data goes on in the next volume
    uint8_t method;
    uint32_t codingParameters; // see CodingOrder and CodingModelMiB
    // The last-write time in UTC (0: none), from the "UT" time when the
    // entry has one, else from its stamp.
    FileTime writeTime;
};

// What NextEntry found.
enum EntryStep {
    EntryFound,
    EntriesEnd, // the end record, or a header that cannot be read (reported)
    EntriesCut, // the rest of the archive is out of reach: a volume refused, missing or damaged
};

class ArchiveReader {
public:
    // Opens `archivePath`, finds the archive in it and reads its main
    // header, with the key of `password` for scrambled entries. Its messages
    // go to `reporter`, in boxes owned by `owner`. A missing volume is asked
    // for through `volumes`, or with no one to ask (null) through the
    // reporter.
    ArchiveReader(const char* archivePath, WindowHandle owner, Reporter& reporter,
                  const char* password = "", VolumeEvents* volumes = nullptr);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The main header was read. When not, the reason has been reported,
    // except for an empty file, which is no archive and not worth a message.
    bool IsOpen() const;
    // Only when IsOpen: the main header's comment as stored, with a zero after its `length`
    // bytes (length 0 and null when there is none).
    const char* Comment(uint32_t* length = nullptr) const;
    bool IsSolid() const;
    // The code page the first volume's "CP" record gives for the names and
    // the comment, or 0 when there is none (the names are then in the
    // machine's legacy ANSI code page).
    uint32_t NamesCodePage() const;

    // ---- the walk over the entries (only when IsOpen) ----
    // Reads the next entry's header, following volume-end headers.
    EntryStep NextEntry();
    // True when the last NextEntry stopped at the end record rather than at
    // damage.
    bool AtEndRecord() const;
    EntryInfo Entry() const;
    // Reads the current entry's data in every volume it spans, unscrambled
    // and decoded, to `sink` (null: checked only), and passes over the
    // stored bytes the decoder left, so that the next header is read where
    // the header's stored size says it starts. False when the data could not
    // be read, the sink refused it or asked to stop.
    bool ReadData(EntrySink* sink);
    // After ReadData: whether the data's CRC-32 is the header's.
    bool CrcMatches() const;
    // Whether the part of the entry read last is scrambled: a CRC mismatch
    // then says "wrong password" rather than "damaged".
    bool DataScrambled() const;
    // Passes over the current entry's data in every volume it spans (asking
    // for a missing one), so that the next header is read where it starts.
    // `storedTotal`, when given, grows by each part's stored size.
    bool PassOverData(uint64_t* storedTotal = nullptr);
    // Set when a volume the current entry's data goes on in was refused or
    // could not be read: the walk cannot go on after the entry.
    bool VolumeRefused() const;
    // After ReadData: the archive's file ended inside the entry's data (a
    // truncated archive): its CRC check fails, but the data is missing, not
    // damaged.
    bool DataCutShort() const;
    // How many times the walk went on in the next volume.
    uint32_t VolumeSwitches() const;

private:
    // Null when there was no memory for it (reported).
    ReaderCore* core;
};
