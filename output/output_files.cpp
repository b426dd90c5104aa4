// Turning stored names into output paths, and opening and closing the
// entries' output files.
#include "archive/archive_reader.h"
#include "pathutil/pathutil.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

void ArchiveReader::SetExtractionTarget(const char* passwordText, const char* destination,
                                        ProgressDisplay* display)
{
    dialog = display;
    if (display != nullptr)
        dialogWindow = display->Window();
    CopyText(destinationFolder, destination != nullptr ? destination : "", sizeof destinationFolder);
    if (passwordText != nullptr) {
        CopyText(password, passwordText, sizeof password);
        passwordGiven = 1;
    } else {
        passwordGiven = 0;
    }
}

uint8_t AskUseStoredPath(Reporter& reporter, WindowHandle owner, uint8_t rememberedAnswer,
                         const char* storedName)
{
    if (rememberedAnswer != StoredPathNotAsked)
        return rememberedAnswer;
    char folder[kPathSize];
    CopyText(folder, storedName, sizeof folder);
    StripLastComponent(folder);
    if (!ReduceToRoot(folder))
        return StoredPathNotAsked;
    bool yes = reporter.AskYesNo(owner, IdStoredPathQuestion, "MARVOK");
    return yes ? StoredPathKeep : StoredPathUnderDestination;
}

// After the answer No a name keeps only what follows its root, so that it
// lands under the destination folder: "C:\a\b" and "\a\b" both give "a\b".
// Names without a root stay as they are.
static const char* WithoutRoot(const char* name)
{
    if (name[0] != '\0' && !PlatformIsLeadByte(static_cast<unsigned char>(name[0])) &&
        name[1] == ':')
        name += 2;
    while (IsSeparatorAt(name))
        ++name;
    return name;
}

void ArchiveReader::DecideStoredPath(const char* storedName, char* displayName)
{
    storedPathAnswer = AskUseStoredPath(*reporter, dialogWindow, storedPathAnswer, storedName);
    const char* name = storedPathAnswer == StoredPathUnderDestination ? WithoutRoot(storedName)
                                                                       : storedName;
    CopyText(displayName, name, kPathSize);
}

bool ArchiveReader::OpenOutputFile(BufferedFile* file, const char* name, const char* outputPath)
{
    if (file == nullptr)
        return true;
    if (!ConfirmReplace(outputPath, replaceAll, cancelRequested)) {
        file->Close();
        return false;
    }
    if ((entryAttributes & kAttributeDirectory) != 0) {
        file->Close();
        ApplyFileAttributes(*reporter, dialogWindow, outputPath, entryAttributes);
        return true;
    }
    // A file that takes the place of another is written beside it; the other
    // stays as it is until CloseOutputFile puts the new one there. When no
    // such file can be made, or its name does not fit a path, the entry
    // fails as any file that cannot be created does.
    bool opened = replacesExisting != 0 ? file->OpenReplacement(outputPath)
                                        : file->OpenForWrite(outputPath);
    if (!opened) {
        file->Close();
        ReportReaderMessage(KindFatalError, IdCannotCreateFile, name);
        return false;
    }
    return true;
}

bool ArchiveReader::CreateEntryDirectories(const char* outputPath)
{
    char folder[kPathSize];
    CopyText(folder, outputPath, sizeof folder);
    if ((entryAttributes & kAttributeDirectory) == 0)
        StripLastComponent(folder);
    // A root exists whenever its drive does; there is nothing to create.
    // Everything else is made when missing, the destination too, however
    // many separators end it: a configured "{TEMP}setup\\" is a folder to make.
    if (folder[0] == '\0' || IsRootPath(folder))
        return true;
    if (!MakeDirectoryChain(folder)) {
        reporter->Report(dialogWindow, KindError, IdCannotCreateFolder, folder);
        return false;
    }
    return true;
}

bool ArchiveReader::CloseOutputFile(BufferedFile* file, const char* outputPath,
                                    OutputOutcome outcome)
{
    if (file == nullptr)
        return outcome != OutputFailed;
    if (file->IsReplacement()) {
        // The commit: only good data takes the old file's place. Anything
        // else is removed (by Close), and the old file stays as it was.
        if (outcome != OutputGood) {
            file->Close();
            return outcome != OutputFailed;
        }
        if (!file->CommitReplacement(outputPath)) {
            ReportReaderMessage(KindFatalError, IdCannotCreateFile, outputPath);
            return false;
        }
    } else {
        // A new file stays whatever its data: written in part, with no time
        // or attribute, after a failure; with both once written whole.
        file->Close();
        if (outcome == OutputFailed)
            return false;
    }
    // Times first: a read-only file could no longer be opened to set them.
    ApplyFileTimes(outputPath, entryTimes.hasCreationTime ? &entryTimes.creationTime : nullptr,
                   entryTimes.hasAccessTime ? &entryTimes.accessTime : nullptr,
                   entryTimes.hasWriteTime ? &entryTimes.writeTime : nullptr);
    ApplyFileAttributes(*reporter, dialogWindow, outputPath, entryAttributes);
    return true;
}
