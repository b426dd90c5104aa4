// One extraction run: the archive's reader walks the entries and the
// extraction target places each one, with every message going to the run's
// reporter. The self-extractor and `mrvx x` extract through here, `mrvx t`
// tests and `mrvx l` lists through the same walk.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "report/user_interface.h"

class EntrySink;
class PlacedFileWatch;
class Reporter;
struct EntryInfo;

// What a run does with each entry. One walk serves all three, so that what
// the extraction finds, a test or a listing finds too.
enum class ExtractMode {
    Write,   // placed under the destination and written
    Discard, // read, decoded and checked as for Write; nothing is placed or written
    List,    // described to the job's lister; its data is passed over unread
};

// Told of the archive as a listing walks it.
class EntryLister {
public:
    // Once, after the main header was read; `comment` is null when there is none.
    virtual void Archive(const char* comment, bool solid) = 0;
    // Each entry, nameless ones too, once its data in every volume was passed
    // over: `storedTotal` bytes in `parts` parts.
    virtual void Entry(const EntryInfo& entry, uint64_t storedTotal, uint32_t parts) = 0;

protected:
    ~EntryLister() = default;
};

// How an entry's data read elsewhere went, as the walk's reader would tell it.
struct AheadResult {
    bool read = false; // delivered whole (the sink took every byte)
    bool crcMatches = false;
    bool scrambled = false;
};

// Entries whose data was read and decoded ahead of the walk, elsewhere (the
// tools decode a solid archive's blocks on several threads), handed over in
// archive order. The walk still reads every header itself and passes over the
// data, so that its questions (volumes) and its placement stay where they are.
class AheadEntries {
public:
    // Entry `index` (every header the walk met, from 0): its data to `sink`
    // (null: checked only), the messages its reading gave to `reporter`, and
    // how it went to `result`. False when it was not read ahead: the walk's
    // reader reads it, and every later entry of its model.
    virtual bool Deliver(uint32_t index, EntrySink* sink, Reporter& reporter, WindowHandle owner,
                         AheadResult& result) = 0;

protected:
    ~AheadEntries() = default;
};

enum class NameConversion {
    Converted,
    TooLong,      // the converted name does not fit
    NotConverted, // not valid in its code page, or no form here for a character
};

// Turns an entry's stored name into the name its files are made under, in
// `name` (`size` bytes): from the code page the archive records for its names
// (`namesCodePage`, 0 when it records none) to the local encoding.
using EntryNameConverter = NameConversion (*)(uint32_t namesCodePage, const char* storedName,
                                              char* name, uint32_t size);

struct ExtractJob {
    const char* archivePath = "";
    const char* destination = "";
    // Of scrambled entries. The self-extractor has no way to ask for a
    // password: it reads with the empty one's key.
    const char* password = "";
    // Owns the run's boxes when there is no display.
    WindowHandle owner = nullptr;
    ProgressDisplay* display = nullptr; // may be null
    ExtractMode mode = ExtractMode::Write;
    EntryLister* lister = nullptr; // needed by ExtractMode::List
    int32_t entryLimit = -1;       // -1: every entry
    // Null: the stored name is placed as it is.
    EntryNameConverter convertName = nullptr;
    // Told where each file went and whether the run wrote it; may be null.
    PlacedFileWatch* watch = nullptr;
    // Data read ahead for Write and Discard; null: the walk reads it all.
    AheadEntries* ahead = nullptr;
};

struct ExtractOutcome {
    bool opened = false;    // the archive's main header was read
    uint32_t entries = 0;   // named entries met
    bool crcFailed = false; // the run stopped at an entry whose data is damaged
    // The walk went past the last entry (or to the entry limit): it was not
    // cut short by a damaged or truncated archive, a missing volume, a
    // cancel, a stop, or an entry that could not be made.
    bool walkEnded = false;
    // The archive's data ended before its entries did: the file is truncated,
    // or a volume was not given. (The entry at work also fails its CRC check.)
    bool archiveCut = false;
};

// The steps of the progress bar for an entry's data: one per block of
// 32,768 bytes, the last one shorter.
uint32_t ProgressSteps(uint32_t unpackedSize);

// 1 when the run succeeded, 0 when anything was reported that makes it fail
// (the reporter's counts tell warnings from errors). `outcome` may be null.
int ExtractAll(const ExtractJob& job, Reporter& reporter, ExtractOutcome* outcome = nullptr);
