// The reader's working state and steps, behind ArchiveReader: the archive's
// file and buffers, the headers read last, the volume and scrambling state,
// and the compressed entries' model. Only archive/ sees it.
#pragma once

#include <cstdint>

#include "archive/archive_reader.h"
#include "archive/buffered_file.h"
#include "archive/records.h"
#include "archive/scramble.h"
#include "decoder/entry_io.h"
#include "decoder/model.h"
#include "pathutil/pathutil.h"

class ReaderCore final : private EntryDataIo {
public:
    ReaderCore(const char* archivePath, WindowHandle owner, Reporter& reporter,
               VolumeEvents* volumes);
    ~ReaderCore();
    ReaderCore(const ReaderCore&) = delete;
    ReaderCore& operator=(const ReaderCore&) = delete;

    // Opens the archive and reads its main header (archive_reader.cpp).
    bool Open(const char* password);

    // ---- headers (reader_headers.cpp) ----
    EntryStep NextEntry();
    EntryInfo Entry() const;

    // ---- data (entry_data.cpp) ----
    bool ReadData(EntrySink* sink);
    // localHeader is then the entry's last part.
    bool PassOverEntryData(uint64_t* storedTotal);

    // The state the walk reads back.
    bool IsOpen() const { return isOpen; }
    const MainHeader& Main() const { return mainHeader; }
    uint32_t NamesCodePage() const { return namesCodePage; }
    bool AtEndRecord() const { return endRecordSeen; }
    bool CrcMatches() const { return runningCrc == localHeader.crc; }
    bool DataScrambled() const { return (localHeader.entryFlags & kEntryScrambled) != 0; }
    bool VolumeRefused() const { return cancelRequested != 0; }
    bool DataCutShort() const { return inputCut; }
    uint32_t VolumeSwitches() const { return volumeIndex; }

private:
    // ---- files and buffers (archive_reader.cpp) ----
    bool PrepareFiles();
    bool OpenArchive();
    bool AllocIoBuffers();
    void FreeIoBuffers();
    void DeriveScrambleKey();
    void ReportReaderMessage(int kind, int stringId, const char* text);

    // ---- finding the archive and reading records (reader_headers.cpp) ----
    bool LocateArchive();
    bool ReadMainHeader();
    bool ReadLocalHeader();
    bool ReadBlock(uint32_t length, uint32_t extra, void** block);

    // ---- the entry data pump and volumes (entry_data.cpp) ----
    bool PumpEntryData(EntrySink* to);
    bool CopyStored();
    bool CopyStoredFromViews();
    bool DeliverOutput(const uint8_t* data, uint32_t count);
    bool DecodeCompressed();
    bool SkipStoredData();
    // The same from the current position, `remainingStored` bytes before the
    // end of this volume's part.
    bool PassOverRest(uint64_t* storedTotal);
    uint8_t FillInput(IoBuffers& io) override;
    bool FlushOutput(IoBuffers& io) override;
    bool StopRequested() override { return stopRequested; }
    bool SwitchVolume();
    bool OpenNextVolume(int number);

    // The main header was read.
    bool isOpen = false;
    // The run's reporter, which every message of the run goes to.
    Reporter* reporter = nullptr;
    WindowHandle ownerWindow = nullptr;
    VolumeEvents* volumeEvents = nullptr;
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
    // walk: a continuation entry goes on with the one the entry before left.
    ModelHeap modelHeap;
    Model model{modelHeap};
    // Set when the sink refused the entry's data: nothing more of it is
    // delivered.
    int writeFailed = 0;
    // Set when the archive's file ended before the entry's stored size did.
    bool inputCut = false;
    // Set when the sink said the user wants to stop: the entry's data ends
    // after the block delivered then.
    bool stopRequested = false;
};
