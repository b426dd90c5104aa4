// The format reader: it finds the archive in its file, walks the entries
// (following them across volumes), moves each entry's data through the copy,
// the decoder or a pass-over to a sink, checks every CRC-32 and reports
// failures where they are found. Where the data goes is not its business
// (extract/ composes it with the output side).
//
// It is built in three layers with no virtual operations of its own: the
// reading layer (file object, display, messages), the format layer
// (headers, buffers, CRC, key, volume count) and the decoding layer (stored
// bytes left, model heap). The data pump hands the reader to the decoder as
// its EntryDataIo, the one interface the decoder knows.
#pragma once

#include <cstdint>

#include "archive/buffered_file.h"
#include "decoder/entry_io.h"
#include "archive/records.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/user_interface.h"

enum { kPasswordSize = 256 };

// Where an entry's data goes, one call per buffer of up to 256 KiB (no hot
// path: the decoder's per-byte loop fills whole buffers first). False stops
// the entry: nothing more of it is delivered.
class EntrySink {
public:
    virtual bool Take(const uint8_t* data, uint32_t count) = 0;

protected:
    ~EntrySink() = default;
};

// What the reader tells of the current entry (its first part's header). The
// name stays valid until the next entry is read.
struct EntryInfo {
    const char* name;         // the stored bytes; empty for a nameless entry
    bool nameTooLong;         // nameless because its name is too long to use
    const char* longNameHead; // then its first bytes
    uint32_t unpackedSize;
    uint32_t attributes;
    bool directory;
    bool scrambled;
    // The last-write time as local DOS words (both 0: no time), from the
    // "UT" time when the entry has one, else from its stamp.
    uint16_t dosDate;
    uint16_t dosTime;
};

// What NextEntry found.
enum EntryStep {
    EntryFound,
    EntriesEnd, // the end record, or a header that cannot be read (reported)
    EntriesCut, // the rest of the archive is out of reach: a volume refused, missing or damaged
};

class ReaderExtractionLayer {
public:
    char* commentText = nullptr; // PlatformAllocTextBlock block, handed over to whoever takes it
    char archivePath[kPathSize] = {};
    char entryName[kPathSize] = {};
    char password[kPasswordSize] = {};
    int passwordGiven = 0;
    ProgressDisplay* dialog = nullptr;
    WindowHandle dialogWindow = nullptr;
    // Set when a volume the entry's data goes on in was refused.
    int cancelRequested = 0;
    WindowHandle ownerWindow = nullptr;
    BufferedFile* archiveFile = nullptr;
    // Where the current entry's data goes; null while it is only checked.
    EntrySink* sink = nullptr;
    // The run's reporter, which every message of the run goes to.
    Reporter* reporter = nullptr;
};

class ReaderFormatLayer : public ReaderExtractionLayer {
public:
    LocalHeader localHeader = {};
    MainHeader mainHeader = {};
    IoBuffers ioBuffers;
    FileTime utTimes[3] = {};
    int hasUtTimes = 0;
    uint32_t runningCrc = 0;
    uint8_t scrambleKey[8] = {};
    uint32_t volumeIndex = 0;
};

class ReaderDecodingLayer : public ReaderFormatLayer {
public:
    ~ReaderDecodingLayer(); // releases the decoder's model heap
    uint32_t remainingStored = 0;
    uint32_t modelSizeMiB = 0;
    // Set when the sink refused the entry's data: nothing more of it is
    // delivered.
    int writeFailed = 0;
};

class ArchiveReader final : public ReaderDecodingLayer, public EntryDataIo {
public:
    ArchiveReader(const char* archivePath, WindowHandle owner, Reporter& reporter);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // True when the main header was read; commentText is then set (or null).
    bool ReadComment();

    // ---- a walk over the entries ----
    // Where the volume switches and the data's progress are shown; may be null.
    void SetDisplay(ProgressDisplay* display);
    // Opens the archive and reads its main header, with the key of `password`
    // for scrambled entries; false after a message (nothing left open).
    bool Open(const char* password);
    // Reads the next entry's header, following volume-end headers.
    EntryStep NextEntry();
    EntryInfo Entry() const;
    // Reads the current entry's data in every volume it spans, unscrambled
    // and decoded, to `sink` (null: checked only, with no progress shown).
    // False when it could not be read or the sink refused it.
    bool ReadData(EntrySink* sink);
    // After ReadData: whether the data's CRC-32 is the header's.
    bool CrcMatches() const { return runningCrc == localHeader.crc; }
    // Whether the part of the entry read last is scrambled: a CRC mismatch
    // then says "wrong password" rather than "damaged".
    bool DataScrambled() const { return (localHeader.entryFlags & kEntryScrambled) != 0; }
    // Passes over the current entry's data in every volume it spans.
    bool PassOverData() { return PassOverEntryData(nullptr); }
    // Set when a volume the current entry's data goes on in was refused.
    bool VolumeRefused() const { return cancelRequested != 0; }
    bool IsSolid() const { return (mainHeader.archiveFlags & kArchiveSolid) != 0; }
    // Closes the archive and frees the walk's buffers.
    void Close();

    // ---- files, buffers, finding the archive (archive_files.cpp) ----
    bool PrepareFiles();
    void ReleaseFiles();
    bool OpenArchive();
    bool LocateArchive();
    bool AllocIoBuffers();
    void FreeIoBuffers();

    // ---- records (archive_headers.cpp) ----
    bool ReadMainHeader();
    bool ReadLocalHeader();

    // ---- the entry data pump (entry_data_pump.cpp) ----
    bool PumpEntryData(EntrySink* to);
    bool CopyStored();
    bool CopyStoredFromViews();
    bool DeliverOutput(const uint8_t* data, uint32_t count);
    bool DecodeCompressed();
    bool SkipStoredData();
    // Passes over the current entry's stored bytes in this volume and in each
    // volume it goes on in (asking for a missing one), so that the next header
    // is read where it starts; localHeader is then the entry's last part.
    // `storedTotal`, when given, grows by each part's stored size.
    bool PassOverEntryData(uint64_t* storedTotal);
    uint8_t FillInput(IoBuffers& io) override;
    bool FlushOutput(IoBuffers& io) override;

    // ---- volumes and scrambling (volume_switch.cpp, unscramble.cpp) ----
    bool SwitchVolume();
    bool NextVolumeName();
    bool OpenNextVolume(int number);
    bool WaitForVolume(int number);
    void DeriveScrambleKey();
    void Unscramble(uint8_t* chunk, uint32_t length);

    // ---- messages (reader_messages.cpp) ----
    void ReportReaderMessage(int kind, int stringId, const char* text);
};

// The comment as text with CR LF line ends, in a PlatformAllocTextBlock
// block; null for an empty comment or when no block can be had.
char* CommentToText(const char* comment, Reporter& reporter);
