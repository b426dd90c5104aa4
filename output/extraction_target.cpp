// Turning an entry's name into its output path, and opening and closing its
// file.
#include "output/extraction_target.h"

#include <cstring>

#include "pathutil/pathutil.h"
#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

ExtractionTarget::ExtractionTarget(const char* destinationFolder, Reporter& runReporter,
                                   WindowHandle ownerWindow)
    : reporter(runReporter), owner(ownerWindow)
{
    CopyText(destination, destinationFolder != nullptr ? destinationFolder : "",
             sizeof destination);
}

// Asked at most once per run: the remembered answer when there is one, none
// without asking when the name's directory part has no root.
static uint8_t AskUseStoredPath(Reporter& reporter, WindowHandle owner, uint8_t rememberedAnswer,
                                const char* storedName)
{
    if (rememberedAnswer != StoredPathNotAsked)
        return rememberedAnswer;
    char folder[kPathSize];
    CopyText(folder, storedName, sizeof folder);
    StripLastComponent(folder);
    if (!ReduceToRoot(folder))
        return StoredPathNotAsked;
    bool yes = reporter.AskYesNo(owner, IdStoredPathQuestion, IdBoxTitle);
    return yes ? StoredPathKeep : StoredPathUnderDestination;
}

// After the answer No a name keeps only what follows its root, so that it
// lands under the destination folder: "C:\a\b" and "\a\b" both give "a\b".
// Names without a root stay as they are.
static const char* WithoutRoot(const char* name)
{
    if (HasDrivePrefix(name))
        name += 2;
    while (IsSeparatorAt(name))
        ++name;
    return name;
}

const char* ExtractionTarget::NameEntry(const char* storedName)
{
    skipped = false;
    cancelled = false;
    storedPathAnswer = AskUseStoredPath(reporter, owner, storedPathAnswer, storedName);
    CopyText(name,
             storedPathAnswer == StoredPathUnderDestination ? WithoutRoot(storedName) : storedName,
             sizeof name);
    return name;
}

bool ExtractionTarget::Place(bool isDirectory, uint32_t entryAttributes,
                             FileTime writeTime)
{
    directory = isDirectory;
    attributes = entryAttributes;
    times = EntryTimesFromUtc(writeTime);
    placement = PlaceEntry(destination, name, directory, outputPath);
    if (placement == Placement::Write || placement == Placement::DestinationItself)
        return true;
    // Every other placement is a name that cannot be used: passed over with
    // a warning that names it, and the run goes on (a path too long too).
    static const uint8_t kRefusal[] = {IdLeavesDestination - 200, IdUnsafeName - 200,
                                       IdNoSuchDrive - 200, IdNameTooLong - 200};
    const int refusal =
        static_cast<int>(placement) - static_cast<int>(Placement::LeavesDestination);
    reporter.Report(owner, KindWarning, 200 + kRefusal[refusal], name);
    skipped = true;
    return false;
}

bool ExtractionTarget::Open()
{
    // The user's own folder: made when it is missing, and its attributes are
    // left as they are (an archive must not hide it or make it read-only).
    if (placement == Placement::DestinationItself)
        return CreateEntryDirectories();
    if (directory)
        return OpenFolder();
    if (!ConfirmReplace()) {
        file.Close();
        return Done(false);
    }
    // A file that takes the place of another is written beside it; the other
    // stays as it is until Close puts the new one there. When no such file
    // can be made, or its name does not fit a path, the entry fails as any
    // file that cannot be created does.
    bool opened =
        replacesExisting ? file.OpenReplacement(outputPath) : file.OpenForWrite(outputPath);
    if (!opened) {
        file.Close();
        reporter.Report(owner, KindFatalError, IdCannotCreateFile, name);
        return Done(false);
    }
    return true;
}

// A folder entry: its folder made when missing. Its attributes go only to the
// folder it made, never to one that was there (the user's, or one made
// earlier in the run for the files below it); a file of that path stays as
// it is, and the entry is refused.
bool ExtractionTarget::OpenFolder()
{
    char folder[kPathSize];
    CopyText(folder, outputPath, sizeof folder);
    // "dir\" names "dir": trailing separators make no other folder. A root
    // keeps its own ("C:\", "\"). By whole characters: a trail byte 0x5C
    // ends no name.
    for (;;) {
        char* last = const_cast<char*>(PlatformCharPrev(folder, folder + strlen(folder)));
        if (last == folder || !IsSeparatorAt(last) || last[-1] == ':')
            break;
        *last = '\0';
    }
    if (PlatformIsRegularFile(folder)) {
        reporter.Report(owner, KindWarning, IdFolderIsFile, outputPath);
        skipped = true;
        return false;
    }
    const bool existed = FileExists(folder);
    if (!CreateEntryDirectories())
        return false;
    if (!existed)
        ApplyFileAttributes(reporter, owner, outputPath, attributes);
    return true;
}

bool ExtractionTarget::Done(bool written)
{
    // Only after Place: the entry has its path.
    if (watch != nullptr)
        watch->FileDone(outputPath, written);
    return written;
}

bool ExtractionTarget::Write(const uint8_t* data, uint32_t count)
{
    if (file.Write(data, count) == count)
        return true;
    // The reader delivers nothing more of an entry after a refused write: a
    // full disk is reported once, not once per block.
    reporter.Report(owner, KindFatalError, IdCannotWrite, name);
    return false;
}

bool ExtractionTarget::Close(OutputOutcome outcome)
{
    if (file.IsReplacement()) {
        // The commit: only good data takes the old file's place. Anything
        // else is removed (by Close), and the old file stays as it was.
        if (outcome != OutputGood) {
            file.Close();
            Done(false);
            return outcome != OutputFailed;
        }
        if (!file.CommitReplacement(outputPath)) {
            reporter.Report(owner, KindFatalError, IdCannotCreateFile, outputPath);
            return Done(false);
        }
    } else {
        // A new file stays whatever its data: written in part, with no time
        // or attribute, after a failure; with both once written whole.
        file.Close();
        if (outcome == OutputFailed)
            return Done(false);
    }
    // Times first: a read-only file could no longer be opened to set them.
    ApplyFileTimes(outputPath, times.hasCreationTime ? &times.creationTime : nullptr,
                   times.hasAccessTime ? &times.accessTime : nullptr,
                   times.hasWriteTime ? &times.writeTime : nullptr);
    ApplyFileAttributes(reporter, owner, outputPath, attributes);
    Done(outcome == OutputGood);
    return true;
}
