#include "archive/archive_reader.h"

#include "pathutil/pathutil.h"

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
    if (archiveFile != nullptr)
        ReleaseFiles();
}

const char* ArchiveReader::Comment() const
{
    return mainHeader.commentLength != 0 ? mainHeader.comment : nullptr;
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

void ArchiveReader::SetDisplay(ProgressDisplay* display)
{
    dialog = display;
    dialogWindow = display != nullptr ? display->Window() : ownerWindow;
}

bool ArchiveReader::Open(const char* passwordText)
{
    CopyText(password, passwordText != nullptr ? passwordText : "", sizeof password);
    if (!AllocIoBuffers()) {
        FreeIoBuffers();
        return false;
    }
    if (!OpenArchive()) {
        FreeIoBuffers();
        return false;
    }
    if (!ReadMainHeader()) {
        Close();
        return false;
    }
    DeriveScrambleKey();
    return true;
}

void ArchiveReader::Close()
{
    archiveFile->Close();
    FreeIoBuffers();
}
