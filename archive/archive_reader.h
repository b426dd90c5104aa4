// The format reader: it finds the archive in its file, walks the entries
// (following them across volumes), moves each entry's data through the copy,
// the decoder or a pass-over to a sink, checks every CRC-32 and reports
// failures where they are found. Where the data goes is not its business
// (extract/ composes it with the output side).
//
// Its state is its own: a walk goes through PrepareFiles, Open, NextEntry and
// Entry, ReadData or PassOverData, Close and ReleaseFiles. The data pump
// hands the reader to the decoder as its EntryDataIo, the one interface the
// decoder knows; the decoder's per-byte loop never calls the sink.
#pragma once

#include <cstdint>

#include "archive/buffered_file.h"
#include "decoder/entry_io.h"
#include "decoder/model.h"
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
    // entry has one, else from its stamp; and the same as local DOS words
    // (both 0: no time), as the output side takes it.
    FileTime writeTime;
    uint16_t dosDate;
    uint16_t dosTime;
};

// What NextEntry found.
enum EntryStep {
    EntryFound,
    EntriesEnd, // the end record, or a header that cannot be read (reported)
    EntriesCut, // the rest of the archive is out of reach: a volume refused, missing or damaged
};

class ArchiveReader final : private EntryDataIo {
public:
    ArchiveReader(const char* archivePath, WindowHandle owner, Reporter& reporter);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // True when the main header was read. The comment is then `length`
    // bytes at `comment` with a zero after them (null when there is none),
    // kept by the reader until it reads again or goes.
    bool ReadComment(const char*& comment, uint32_t& length);

    // ---- a walk over the entries ----
    // Checks that the archive's file can be opened and is not empty (a
    // missing file is reported, an empty one is not); ReleaseFiles ends
    // what it began, whatever it returned.
    bool PrepareFiles();
    // Closes what is open and makes the folder of the last volume read the
    // current one.
    void ReleaseFiles();
    // Where the volume switches and the data's progress are shown; may be null.
    void SetDisplay(ProgressDisplay* display);
    // Opens the archive and reads its main header, with the key of `password`
    // for scrambled entries; false after a message (nothing left open).
    bool Open(const char* password);
    // The main header's comment as stored (null for none).
    const char* Comment() const;
    bool IsSolid() const { return (mainHeader.archiveFlags & kArchiveSolid) != 0; }
    // After ReadComment or Open: the code page the first volume's "CP"
    // record gives for the names and the comment, or 0 when there is none
    // (the names are then in the machine's legacy ANSI code page).
    uint32_t NamesCodePage() const { return namesCodePage; }
    // Reads the next entry's header, following volume-end headers.
    EntryStep NextEntry();
    // True when the last NextEntry stopped at the end record rather than at
    // damage.
    bool AtEndRecord() const { return endRecordSeen; }
    EntryInfo Entry() const;
    // Reads the current entry's data in every volume it spans, unscrambled
    // and decoded, to `sink` (null: checked only, with no progress shown),
    // and passes over the stored bytes the decoder left, so that the next
    // header is read where the header's stored size says it starts. False
    // when the data could not be read or the sink refused it.
    bool ReadData(EntrySink* sink);
    // After ReadData: whether the data's CRC-32 is the header's.
    bool CrcMatches() const { return runningCrc == localHeader.crc; }
    // Whether the part of the entry read last is scrambled: a CRC mismatch
    // then says "wrong password" rather than "damaged".
    bool DataScrambled() const { return (localHeader.entryFlags & kEntryScrambled) != 0; }
    // Passes over the current entry's data in every volume it spans (asking
    // for a missing one), so that the next header is read where it starts.
    // `storedTotal`, when given, grows by each part's stored size.
    bool PassOverData(uint64_t* storedTotal = nullptr) { return PassOverEntryData(storedTotal); }
    // Set when a volume the current entry's data goes on in was refused or
    // could not be read: the walk cannot go on after the entry.
    bool VolumeRefused() const { return cancelRequested != 0; }
    // After ReadData: the archive's file ended inside the entry's data (a
    // truncated archive): its CRC check fails, but the data is missing, not
    // damaged.
    bool DataCutShort() const { return inputCut; }
    // How many times the walk went on in the next volume.
    uint32_t VolumeSwitches() const { return volumeIndex; }
    // The archive's file name, of the volume read last.
    const char* ArchivePath() const { return archivePath; }
    // Closes the archive and frees the walk's buffers.
    void Close();

private:
    // ---- files, buffers, finding the archive (archive_files.cpp) ----
    bool OpenArchive();
    bool LocateArchive();
    bool AllocIoBuffers();
    void FreeIoBuffers();

    // ---- records (archive_headers.cpp) ----
    bool ReadMainHeader();
    bool ReadLocalHeader();
    bool ReadBlock(uint32_t length, uint32_t extra, void** block);

    // ---- the entry data pump (entry_data_pump.cpp) ----
    bool PumpEntryData(EntrySink* to);
    bool CopyStored();
    bool CopyStoredFromViews();
    bool DeliverOutput(const uint8_t* data, uint32_t count);
    bool DecodeCompressed();
    bool SkipStoredData();
    // localHeader is then the entry's last part.
    bool PassOverEntryData(uint64_t* storedTotal);
    // The same from the current position, `remainingStored` bytes before the
    // end of this volume's part.
    bool PassOverRest(uint64_t* storedTotal);
    uint8_t FillInput(IoBuffers& io) override;
    bool FlushOutput(IoBuffers& io) override;
    bool StopRequested() override { return stopRequested; }

    // ---- volumes and scrambling (volume_switch.cpp, unscramble.cpp) ----
    bool SwitchVolume();
    bool OpenNextVolume(int number);
    void DeriveScrambleKey();
    void Unscramble(uint8_t* chunk, uint32_t length);

    // ---- messages (reader_messages.cpp) ----
    void ReportReaderMessage(int kind, int stringId, const char* text);

    // The run's reporter, which every message of the run goes to.
    Reporter* reporter = nullptr;
    WindowHandle ownerWindow = nullptr;
    ProgressDisplay* dialog = nullptr;
    WindowHandle dialogWindow = nullptr;
    char archivePath[kPathSize] = {};
    char entryName[kPathSize] = {};
    char password[kPasswordSize] = {};
    BufferedFile* archiveFile = nullptr;
    // Where the current entry's data goes; null while it is only checked.
    EntrySink* sink = nullptr;
    // Set when a volume the entry's data goes on in was refused.
    int cancelRequested = 0;
    bool endRecordSeen = false;

    LocalHeader localHeader = {};
    MainHeader mainHeader = {};
    IoBuffers ioBuffers;
    FileTime utTimes[3] = {};
    int hasUtTimes = 0;
    uint32_t runningCrc = 0;
    uint8_t scrambleKey[8] = {};
    uint32_t volumeIndex = 0;
    uint32_t namesCodePage = 0;

    uint32_t remainingStored = 0;
    // The compressed entries' model, kept from entry to entry for the whole
    // run: a continuation entry goes on with the one the entry before left.
    ModelHeap modelHeap;
    Model model{modelHeap};
    // Set when the sink refused the entry's data: nothing more of it is
    // delivered.
    int writeFailed = 0;
    // Set when the archive's file ended before the entry's stored size did.
    bool inputCut = false;
    // Set when the display said the user wants to stop: the entry's data
    // ends after the block delivered then.
    bool stopRequested = false;
};
