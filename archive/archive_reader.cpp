#include "archive/archive_reader.h"

#include "archive/decoder_adapter.h"
#include "pathutil/pathutil.h"

ReaderDecodingLayer::~ReaderDecodingLayer()
{
    // The model heap is process-wide: a later reader reserves it afresh.
    DecoderHeapRelease();
    modelSizeMiB = 0;
}

ArchiveReader::ArchiveReader(const char* path, WindowHandle owner)
{
    CopyText(archivePath, path != nullptr ? path : "", sizeof archivePath);
    ownerWindow = owner;
    dialogWindow = owner;
    messagesEnabled = 1;
}

ArchiveReader::~ArchiveReader()
{
    // Normally every run has released these already; a reader destroyed in
    // the middle of one must not leave a stream open or a block behind.
    FreeIoBuffers();
    if (archiveFile != nullptr || outputFile != nullptr)
        ReleaseFiles();
}

bool ArchiveReader::ReadComment(const char*& comment, uint32_t& length)
{
    comment = nullptr;
    length = 0;
    if (!PrepareFiles()) {
        ReleaseFiles();
        return false;
    }
    if (!AllocIoBuffers()) {
        ReleaseFiles();
        return false;
    }
    if (!OpenArchive()) {
        ReleaseFiles();
        FreeIoBuffers();
        return false;
    }
    if (!ReadMainHeader()) {
        archiveFile->Close();
        FreeIoBuffers();
        ReleaseFiles();
        return false;
    }
    archiveFile->Close();
    ReleaseFiles();
    // The comment stays with the main header for the caller, and the
    // buffers with it, until the reader reads again or goes.
    comment = mainHeader.comment;
    length = mainHeader.commentLength; // 0 exactly when there is no comment
    return true;
}

int ArchiveReader::ExtractAll(const char* destination, const ExtractRequest& request,
                              ProgressDisplay* display)
{
    if (!PrepareFiles()) {
        ReleaseFiles();
        return 0;
    }
    // No way to enter a password is offered: the key is the empty password's.
    SetExtractionTarget("", destination, display);
    if (request.mode == 1) {
        ReleaseFiles();
        return 0;
    }
    int result = ExtractEntries(request);
    ReleaseFiles();
    return result;
}
