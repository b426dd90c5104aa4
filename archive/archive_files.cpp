// The run's file objects and buffers, and opening the archive.
#include <cstdlib>
#include <new>

#include "archive/archive_reader.h"
#include "pathutil/pathutil.h"
#include "report/string_ids.h"

bool ArchiveReader::PrepareFiles()
{
    if (archiveFile != nullptr)
        return false;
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
    if (length == 0)
        return false;
    if (outputFile != nullptr)
        return false;
    outputFile = new (std::nothrow) BufferedFile(KindError, *reporter);
    if (outputFile == nullptr) {
        ReportReaderMessage(KindFatalError, IdOutOfMemory, "");
        return false;
    }
    return true;
}

void ArchiveReader::ReleaseFiles()
{
    // A stream left open by a failed step is closed here rather than lost
    // with its object.
    if (archiveFile != nullptr)
        archiveFile->Close();
    if (outputFile != nullptr)
        outputFile->Close();
    delete archiveFile;
    delete outputFile;
    archiveFile = nullptr;
    outputFile = nullptr;
    // After a volume switch this is the last volume's folder.
    char folder[kPathSize];
    CopyText(folder, archivePath, sizeof folder);
    StripLastComponent(folder);
    if (folder[0] != '\0')
        PlatformSetCurrentDirectory(folder);
}

bool ArchiveReader::OpenArchive()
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

bool ArchiveReader::AllocIoBuffers()
{
    FreeIoBuffers();
    ioBuffers.inBuffer = static_cast<uint8_t*>(malloc(kChunkSize));
    ioBuffers.outBuffer = static_cast<uint8_t*>(malloc(kChunkSize));
    ioBuffers.inCursor = ioBuffers.inBuffer;
    ioBuffers.outCursor = ioBuffers.outBuffer;
    ioBuffers.inCount = 0;
    ioBuffers.outCount = 0;
    volumeIndex = 0;
    hasUtTimes = 0;
    crcFailed = 0;
    runningCrc = 0;
    return ioBuffers.inBuffer != nullptr && ioBuffers.outBuffer != nullptr;
}

void ArchiveReader::FreeIoBuffers()
{
    free(mainHeader.extraBlock);
    free(mainHeader.comment);
    mainHeader.extraBlock = nullptr;
    mainHeader.comment = nullptr;
    mainHeader.extraLength = 0;
    mainHeader.commentLength = 0;
    free(localHeader.extraField);
    localHeader.extraField = nullptr;
    free(ioBuffers.inBuffer);
    free(ioBuffers.outBuffer);
    ioBuffers = IoBuffers();
}
