#include "archive/archive_reader.h"

#include "archive/decoder_adapter.h"
#include "pathutil/pathutil.h"

ReaderDecodingLayer::~ReaderDecodingLayer()
{
    // The model heap is process-wide: a later reader reserves it afresh.
    DecoderHeapRelease();
    modelSizeMiB = 0;
}

ArchiveReader::ArchiveReader(const char* path, WindowHandle owner, Reporter& runReporter)
{
    reporter = &runReporter;
    CopyText(archivePath, path != nullptr ? path : "", sizeof archivePath);
    ownerWindow = owner;
    dialogWindow = owner;
}

ArchiveReader::~ArchiveReader()
{
    // Normally every run has released these already; a reader destroyed in
    // the middle of one must not leave a stream open or a block behind.
    FreeIoBuffers();
    if (archiveFile != nullptr || outputFile != nullptr)
        ReleaseFiles();
}

bool ArchiveReader::ReadComment()
{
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
    commentText = CommentToText(mainHeader.comment, *reporter);
    archiveFile->Close();
    FreeIoBuffers();
    ReleaseFiles();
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
