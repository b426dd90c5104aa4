// The object of one extraction run over one archive: it finds the archive in
// its file, walks the entries, moves each entry's data through the copy, the
// decoder or a pass-over into the output file, checks every CRC-32 and reports
// failures where they are found.
//
// It is built in three layers with no virtual operations of its own: the
// extraction layer (options, file objects, dialog, messages), the format layer
// (headers, buffers, CRC, key, volume count) and the decoding layer (stored
// bytes left, model heap). The data pump hands the reader to the decoder as
// its EntryDataIo, the one interface the decoder knows.
#pragma once

#include <cstdint>

#include "archive/buffered_file.h"
#include "decoder/entry_io.h"
#include "archive/records.h"
#include "output/entry_times.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/user_interface.h"

// The options the main dialog passes to ExtractAll.
struct ExtractRequest {
    int32_t mode;          // 0 extract; 1 extract nothing and return 0
    int32_t callerValue;   // not read
    int32_t entryLimit;    // -1: every entry
    char namePattern[256]; // not read
    int32_t lastValue;     // not read
};

enum { kPasswordSize = 256 };

// How an entry's data came out, for CloseOutputFile: not all written, written
// but not what the archive holds (its CRC does not match), or good.
enum OutputOutcome { OutputFailed, OutputDamaged, OutputGood };

// Answers to the stored-path question, kept for the whole run.
enum : uint8_t { StoredPathNotAsked = 0, StoredPathKeep = 1, StoredPathUnderDestination = 2 };

class ReaderExtractionLayer {
public:
    char* commentText = nullptr; // PlatformAllocTextBlock block, handed over to whoever takes it
    char archivePath[kPathSize] = {};
    uint32_t extractedCount = 0;
    int32_t entryLimit = 0;
    char destinationFolder[kPathSize] = {};
    char entryName[kPathSize] = {};
    char password[kPasswordSize] = {};
    int passwordGiven = 0;
    uint8_t storedPathAnswer = StoredPathNotAsked;
    ProgressDisplay* dialog = nullptr;
    WindowHandle dialogWindow = nullptr;
    int replaceAll = 0;
    int cancelRequested = 0;
    int skipEntry = 0;
    // Set by ConfirmReplace when the entry's file is to take the place of
    // one that is there: it is then written beside it (OpenOutputFile).
    int replacesExisting = 0;
    WindowHandle ownerWindow = nullptr;
    uint32_t entrySize = 0;
    uint32_t entryAttributes = 0;
    EntryTimes entryTimes;
    BufferedFile* archiveFile = nullptr;
    BufferedFile* outputFile = nullptr;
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
    int crcFailed = 0;
    uint32_t runningCrc = 0;
    uint8_t scrambleKey[8] = {};
    uint32_t volumeIndex = 0;
};

class ReaderDecodingLayer : public ReaderFormatLayer {
public:
    ~ReaderDecodingLayer(); // releases the decoder's model heap
    uint32_t remainingStored = 0;
    uint32_t modelSizeMiB = 0;
    // Set by the first failed write of an entry: the failure is reported once
    // and the rest of the entry is not written.
    int writeFailed = 0;
};

class ArchiveReader final : public ReaderDecodingLayer, public EntryDataIo {
public:
    ArchiveReader(const char* archivePath, WindowHandle owner, Reporter& reporter);
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // ---- the two runs the main dialog asks for ----
    // True when the main header was read; commentText is then set (or null).
    bool ReadComment();
    // 1 when the run succeeded, 0 otherwise. `dialog` may be null.
    int ExtractAll(const char* destination, const ExtractRequest& request, ProgressDisplay* dialog);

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

    // ---- the extraction loop (extraction_loop.cpp) ----
    int ExtractEntries(const ExtractRequest& request);
    bool ExtractEntry(BufferedFile* file);
    uint16_t EntryDosDate();
    uint16_t EntryDosTime();

    // ---- the entry data pump (entry_data_pump.cpp) ----
    bool PumpEntryData();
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

    // ---- the output side (output/) ----
    void SetExtractionTarget(const char* passwordText, const char* destination,
                             ProgressDisplay* display);
    void DecideStoredPath(const char* storedName, char* displayName);
    bool OpenOutputFile(BufferedFile* file, const char* name, const char* outputPath);
    bool CreateEntryDirectories(const char* outputPath);
    bool CloseOutputFile(BufferedFile* file, const char* outputPath, OutputOutcome outcome);
    bool ConfirmReplace(const char* outputPath, int& replaceAllFlag, int& cancelFlag);
    bool SetEntryTimes(uint16_t writeDate, uint16_t writeTime, uint16_t accessDate,
                       uint16_t accessTime, uint16_t creationDate, uint16_t creationTime);

    // ---- messages (reader_messages.cpp) ----
    void ReportReaderMessage(int kind, int stringId, const char* text);
};

// The comment as text with CR LF line ends, in a PlatformAllocTextBlock
// block; null for an empty comment or when no block can be had.
char* CommentToText(const char* comment, Reporter& reporter);

// The stored-path question, asked at most once per run: returns the
// remembered answer when there is one, 0 without asking when the name's
// directory part has no root, else 1 (Yes) or 2.
uint8_t AskUseStoredPath(Reporter& reporter, WindowHandle owner, uint8_t rememberedAnswer,
                         const char* storedName);
