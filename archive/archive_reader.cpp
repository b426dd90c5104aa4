// The reader's life: opening the archive's file, finding the archive in it,
// its buffers and scrambling key, its messages; and the public face that
// hands the walk's calls to the core.
#include "archive/archive_reader.h"

#include <cstdlib>
#include <new>

#include "archive/reader_core.h"
#include "archive/scramble.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

ReaderCore::ReaderCore(const char* path, WindowHandle owner, Reporter& runReporter,
                       VolumeEvents* volumes)
{
    reporter = &runReporter;
    ownerWindow = owner;
    volumeEvents = volumes;
    CopyText(archivePath, path != nullptr ? path : "", sizeof archivePath);
}

ReaderCore::~ReaderCore()
{
    FreeIoBuffers();
    // A stream left open by a failed step is closed here rather than lost
    // with its object.
    if (archiveFile != nullptr)
        archiveFile->Close();
    delete archiveFile;
}

bool ReaderCore::Open(const char* passwordText)
{
    if (!PrepareFiles() || !AllocIoBuffers() || !OpenArchive())
        return false;
    if (!ReadMainHeader()) {
        archiveFile->Close();
        return false;
    }
    CopyText(password, passwordText != nullptr ? passwordText : "", sizeof password);
    DeriveScrambleKey();
    isOpen = true;
    return true;
}

// Checks that the archive's file can be opened and is not empty (a missing
// file is reported, an empty one is not).
bool ReaderCore::PrepareFiles()
{
    archiveFile = new (std::nothrow) BufferedFile(KindError, *reporter);
    if (archiveFile == nullptr) {
        ReportReaderMessage(KindFatalError, IdOutOfMemory, "");
        return false;
    }
    if (!archiveFile->Open(archivePath, "rb")) {
        ReportReaderMessage(KindFatalError, IdCannotOpen, archivePath);
        return false;
    }
    uint32_t length = archiveFile->Length();
    archiveFile->Close();
    // An empty file is no archive and not worth a message.
    return length != 0;
}

bool ReaderCore::OpenArchive()
{
    if (!archiveFile->Open(archivePath, "rb")) {
        ReportReaderMessage(KindFatalError, IdCannotOpen, archivePath);
        return false;
    }
    if (LocateArchive())
        return true;
    archiveFile->Close();
    // A read error has been reported by the file object already.
    if (archiveFile->errorFlag == 0)
        ReportReaderMessage(KindInformation, IdNotAnArchive, archivePath);
    return false;
}

bool ReaderCore::AllocIoBuffers()
{
    ioBuffers.inBuffer = static_cast<uint8_t*>(malloc(kChunkSize));
    ioBuffers.outBuffer = static_cast<uint8_t*>(malloc(kChunkSize));
    ioBuffers.inCursor = ioBuffers.inBuffer;
    ioBuffers.outCursor = ioBuffers.outBuffer;
    return ioBuffers.inBuffer != nullptr && ioBuffers.outBuffer != nullptr;
}

void ReaderCore::FreeIoBuffers()
{
    free(mainHeader.extraBlock);
    free(mainHeader.comment);
    free(localHeader.extraField);
    free(ioBuffers.inBuffer);
    free(ioBuffers.outBuffer);
}

// The key is derived once per walk from the password it was given (always
// the empty one in the program) and kept across volume switches.
void ReaderCore::DeriveScrambleKey()
{
    DeriveKeyFromPassword(password, sizeof password, scrambleKey);
}

void ReaderCore::ReportReaderMessage(int kind, int stringId, const char* text)
{
    reporter->Report(ownerWindow, kind, stringId, text);
}

// ---- the public face ----

ArchiveReader::ArchiveReader(const char* archivePath, WindowHandle owner, Reporter& reporter,
                             const char* password, VolumeEvents* volumes)
{
    core = new (std::nothrow) ReaderCore(archivePath, owner, reporter, volumes);
    if (core == nullptr)
        reporter.Report(owner, KindFatalError, IdOutOfMemory, "");
    else
        core->Open(password);
}

ArchiveReader::~ArchiveReader()
{
    delete core;
}

bool ArchiveReader::IsOpen() const
{
    return core != nullptr && core->IsOpen();
}

const char* ArchiveReader::Comment(uint32_t* length) const
{
    const MainHeader& main = core->Main();
    if (length != nullptr)
        *length = main.commentLength;
    return main.commentLength != 0 ? main.comment : nullptr;
}

bool ArchiveReader::IsSolid() const
{
    return (core->Main().archiveFlags & kArchiveSolid) != 0;
}

uint32_t ArchiveReader::NamesCodePage() const
{
    return core != nullptr ? core->NamesCodePage() : 0;
}

EntryStep ArchiveReader::NextEntry()
{
    return core->NextEntry();
}

bool ArchiveReader::AtEndRecord() const
{
    return core->AtEndRecord();
}

EntryInfo ArchiveReader::Entry() const
{
    return core->Entry();
}

bool ArchiveReader::ReadData(EntrySink* sink)
{
    return core->ReadData(sink);
}

bool ArchiveReader::CrcMatches() const
{
    return core->CrcMatches();
}

bool ArchiveReader::DataScrambled() const
{
    return core->DataScrambled();
}

bool ArchiveReader::PassOverData(uint64_t* storedTotal)
{
    return core->PassOverEntryData(storedTotal);
}

bool ArchiveReader::VolumeRefused() const
{
    return core->VolumeRefused();
}

bool ArchiveReader::DataCutShort() const
{
    return core->DataCutShort();
}

uint32_t ArchiveReader::VolumeSwitches() const
{
    return core->VolumeSwitches();
}
