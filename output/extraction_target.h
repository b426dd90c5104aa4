// Where a run's entries go: the destination folder, and for each entry its
// name as the user's stored-path answer leaves it, its place (kept inside the
// destination), the replace question, the file written new or beside the one
// it replaces, and at the end its times and attributes. It is handed plain
// values, never the archive's reader; its messages and questions go to the
// run's reporter, owned by `owner`.
#pragma once

#include <cstdint>

#include "output/entry_placement.h"
#include "output/entry_times.h"
#include "output/output_file.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"

class Reporter;

// How an entry's data came out, for Close: not all written, written but not
// what the archive holds (its CRC does not match), or good.
enum OutputOutcome { OutputFailed, OutputDamaged, OutputGood };

// Answers to the stored-path question, kept for the whole run.
enum : uint8_t { StoredPathNotAsked = 0, StoredPathKeep = 1, StoredPathUnderDestination = 2 };

// Told where each file entry of a run went and whether the run wrote it whole
// with a matching CRC there (written) or left that path as it was or as it
// got (a kept file, a declined replace, a failed or damaged one): the
// self-extractor starts afterwards only a program of the archive that the run
// wrote.
class PlacedFileWatch {
public:
    virtual void FileDone(const char* path, bool written) = 0;

protected:
    ~PlacedFileWatch() = default;
};

class ExtractionTarget {
public:
    ExtractionTarget(const char* destination, Reporter& reporter, WindowHandle owner);
    ExtractionTarget(const ExtractionTarget&) = delete;
    ExtractionTarget& operator=(const ExtractionTarget&) = delete;

    // Starts an entry: the name it is shown and placed under, which is
    // `name`, or after the user declined stored paths its part after the
    // root. The stored-path question is asked at most once per run.
    const char* NameEntry(const char* name);
    // Where the entry goes. False when it goes nowhere: refused with a
    // warning (Skipped()), or its path too long (a fatal error).
    bool Place(bool directory, uint32_t attributes, FileTime writeTime);
    // Makes the entry's folders and opens its file (a folder entry gets its
    // attributes here), asking first before an existing file is replaced.
    // False when the user declined (Skipped()), cancelled (Cancelled()), or
    // a folder or the file could not be made (reported).
    bool Open();
    // Data of the open file; a failed write is reported.
    bool Write(const uint8_t* data, uint32_t count);
    // False when a file that replaces another did not get all `size` bytes:
    // it must not take the other's place.
    bool WroteWhole(uint32_t size) const { return !file.IsReplacement() || file.Written() == size; }
    // Closes the file: a new one stays whatever its data (with times and
    // attributes unless it failed), a replacement takes the old file's place
    // only when good.
    bool Close(OutputOutcome outcome);

    // Null: nobody is told.
    void SetWatch(PlacedFileWatch* fileWatch) { watch = fileWatch; }

    // The current entry goes nowhere (its name has no usable form): it is
    // passed over, or only decoded, like an entry the user declined.
    void LeaveOut() { skipped = true; }
    bool Skipped() const { return skipped; }
    bool Cancelled() const { return cancelled; }

private:
    bool ConfirmReplace();
    bool CreateEntryDirectories();
    bool OpenFolder();
    bool Done(bool written);

    Reporter& reporter;
    WindowHandle owner;
    char destination[kPathSize] = {};
    uint8_t storedPathAnswer = StoredPathNotAsked;
    bool replaceAll = false;
    // Of the current entry.
    char name[kPathSize] = {};
    char outputPath[kPathSize] = {};
    Placement placement = Placement::Write;
    bool directory = false;
    uint32_t attributes = 0;
    EntryTimes times;
    bool skipped = false;
    bool cancelled = false;
    // Set by ConfirmReplace when the entry's file is to take the place of
    // one that is there: it is then written beside it (Open).
    bool replacesExisting = false;
    OutputFile file;
    PlacedFileWatch* watch = nullptr;
};
