// The walk over the entries of one run, and the one-entry step: the reader
// says what each entry is and delivers its data, the target decides where it
// goes and writes it. A test takes the same steps with nothing placed, a
// listing the same walk with the data passed over.
#include "extract/extract_all.h"

#include "archive/archive_reader.h"
#include "archive/records.h"
#include "archive/volume_name.h"
#include "decoder/entry_io.h"
#include "output/extraction_target.h"
#include "pathutil/pathutil.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

namespace {

// Where an entry's data goes as the reader delivers it: into the target's
// file (an extraction), nowhere (a test, or an entry only decoded for the
// model later entries need). The progress bar steps once per block of
// 32,768 bytes of what is written or tested, and the user's stop is asked
// after every delivery.
class RunSink final : public EntrySink {
public:
    RunSink(ExtractionTarget* target, ProgressDisplay* display, bool showProgress)
        : target(target), display(display), showProgress(showProgress)
    {
    }
    bool Take(const uint8_t* data, uint32_t count) override
    {
        if (showProgress && display != nullptr) {
            for (uint32_t offset = 0; offset < count; offset += kChunkSize)
                display->ShowProgress(ProgressStep, 0);
        }
        return target == nullptr || target->Write(data, count);
    }
    bool StopRequested() override { return display != nullptr && display->StopRequested(); }

private:
    ExtractionTarget* target;
    ProgressDisplay* display;
    bool showProgress;
};

// The walk's moves to the next volume: the source line names the volume, and
// a missing one is asked for in a box the display's window owns.
class RunVolumes final : public VolumeEvents {
public:
    RunVolumes(const ExtractJob& job, Reporter& reporter) : job(job), reporter(reporter) {}
    bool AwaitVolume(const char* path, int number) override
    {
        return WaitForVolume(reporter, job.display != nullptr ? job.display->Window() : job.owner,
                             path, number);
    }
    void VolumeOpened(const char* path) override
    {
        if (job.display != nullptr)
            job.display->ShowStatus(SourceLine, -1, FindFileNamePart(path));
    }

private:
    const ExtractJob& job;
    Reporter& reporter;
};

struct Run {
    const ExtractJob& job;
    Reporter& reporter;
    ArchiveReader& reader;
    ExtractionTarget& target;
    ExtractOutcome& outcome;
    uint32_t headerIndex; // of the entry at work, counting every header met
};

} // namespace

// The user asked, through the display, to stop the run.
static bool StopRequested(const Run& run)
{
    return run.job.display != nullptr && run.job.display->StopRequested();
}

// The head of a name too long to be used, as the message shows it: cut on a
// character boundary so that no lone lead byte ends it, and marked as cut.
static void ShownLongName(const char* head, char* shown)
{
    static const char kCutMark[] = "...";
    const long room = kMaxNameLength - static_cast<long>(sizeof kCutMark - 1);
    const char* end = head;
    while (*end != '\0') {
        const char* next = PlatformCharNext(end);
        if (next - head > room)
            break;
        end = next;
    }
    CopyText(shown, head, static_cast<uint32_t>(end - head) + 1);
    CopyText(shown + (end - head), kCutMark, sizeof kCutMark);
}

// A stored name that did not convert, as a message may show it: its bytes
// outside printable ASCII as %XX, since they mean nothing here.
static void ShownUnconvertedName(const char* stored, char* shown)
{
    static const char kHex[] = "0123456789ABCDEF";
    uint32_t at = 0;
    for (const char* p = stored; *p != '\0' && at + 4 <= kPathSize; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7F && c != '%') {
            shown[at++] = static_cast<char>(c);
        } else {
            shown[at++] = '%';
            shown[at++] = kHex[c >> 4];
            shown[at++] = kHex[c & 15];
        }
    }
    shown[at] = '\0';
}

// The target names what it places (the stored-path answer); a run that places
// nothing keeps the name as it is, and asks nothing.
static const char* Named(Run& run, const char* name)
{
    return run.job.mode == ExtractMode::Write ? run.target.NameEntry(name) : name;
}

// The one place where an entry's stored name becomes the name it is placed
// and shown under (before the stored-path answer takes its root off). It is
// converted before it is placed, so that the containment check reads the very
// bytes the files are made under. Null when it has no usable converted name:
// the entry is then left out with a warning, as a stored name too long is.
static const char* NameToPlace(Run& run, const EntryInfo& entry, char* converted)
{
    if (run.job.convertName == nullptr)
        return Named(run, entry.name);
    switch (run.job.convertName(run.reader.NamesCodePage(), entry.name, converted, kPathSize)) {
    case NameConversion::Converted:
        return Named(run, converted);
    case NameConversion::TooLong:
        run.reporter.Report(run.job.owner, KindWarning, IdNameTooLong, entry.name);
        return nullptr;
    case NameConversion::NotConverted:
        break;
    }
    char shown[kPathSize];
    ShownUnconvertedName(entry.name, shown);
    run.reporter.Report(run.job.owner, KindWarning, IdNameNotConverted, shown);
    return nullptr;
}

// The current entry's data to `sink`, from the walk's reader or from what was
// read ahead; either way the reader ends past the entry's stored bytes.
static bool ReadEntryData(Run& run, EntrySink* sink, AheadResult& result)
{
    if (run.job.ahead != nullptr &&
        run.job.ahead->Deliver(run.headerIndex, sink, run.reporter, run.job.owner, result))
        return result.read && run.reader.PassOverData();
    result.read = run.reader.ReadData(sink);
    result.crcMatches = run.reader.CrcMatches();
    result.scrambled = run.reader.DataScrambled();
    return result.read;
}

// One entry: placed and written when `write`, else (a test, or a declined
// entry of a solid archive, whose model later entries need) only decoded and
// checked. The one place where an entry's data is judged.
static bool ExtractEntry(Run& run, const EntryInfo& entry, const char* name, bool write)
{
    ExtractionTarget& target = run.target;
    if (write) {
        // A refused name is passed over; a path too long fails the run.
        if (!target.Place(entry.directory, entry.attributes, entry.writeTime))
            return target.Skipped();
    }
    if (run.job.display != nullptr) {
        run.job.display->ShowStatus(EntryLine, IdExtracting, name);
        run.job.display->ShowProgress(ProgressUnchanged, 0);
    }
    if (write && !target.Open())
        return target.Skipped();
    if (entry.directory) {
        // A directory has no data; should a header claim some anyway, it is
        // passed over, into the next volumes too, so that the walk stays in step.
        return run.reader.PassOverData();
    }

    if (run.job.display != nullptr)
        run.job.display->ShowProgress(ProgressRestart, ProgressSteps(entry.unpackedSize));
    // What is only decoded for the model shows no progress.
    RunSink sink(write ? &target : nullptr, run.job.display,
                 write || run.job.mode == ExtractMode::Discard);
    AheadResult data;
    if (!ReadEntryData(run, &sink, data)) {
        if (write)
            target.Close(OutputFailed);
        return false;
    }
    // The CRC is checked before the file is closed: a file that replaces
    // another takes its place there, and only when its data is good. Its
    // data must also be whole: an entry of a method that is not decoded
    // writes nothing, and an empty file must not pass for it because the
    // header's CRC happens to be 0. (A new file keeps whatever it got.)
    bool damaged = !data.crcMatches || (write && !target.WroteWhole(entry.unpackedSize));
    bool placed = write ? target.Close(damaged ? OutputDamaged : OutputGood) : true;
    if (damaged) {
        run.reporter.Report(run.job.owner, KindWarning,
                            data.scrambled ? IdWrongPassword : IdCrcError, name);
        run.outcome.crcFailed = true;
        return true;
    }
    return placed;
}

// Described once its data is passed over, unread, in every volume it spans.
static bool ListEntry(Run& run, const EntryInfo& entry)
{
    const uint32_t switchesBefore = run.reader.VolumeSwitches();
    uint64_t storedTotal = 0;
    if (!run.reader.PassOverData(&storedTotal))
        return false;
    if (entry.name[0] != '\0')
        ++run.outcome.entries;
    run.job.lister->Entry(entry, storedTotal, 1 + (run.reader.VolumeSwitches() - switchesBefore));
    return true;
}

static int ExtractEntries(Run& run)
{
    ArchiveReader& reader = run.reader;
    ExtractionTarget& target = run.target;
    run.outcome.opened = true;
    const bool listing = run.job.mode == ExtractMode::List;
    const bool writing = run.job.mode == ExtractMode::Write;
    if (listing)
        run.job.lister->Archive(reader.Comment(), reader.IsSolid());
    int result = 1;
    for (run.headerIndex = 0;; ++run.headerIndex) {
        EntryStep step = reader.NextEntry();
        if (step == EntriesEnd) {
            // A header that cannot be read ends the walk too, reported.
            run.outcome.walkEnded = result != 0 && reader.AtEndRecord();
            break;
        }
        if (step == EntriesCut) {
            result = 0;
            break;
        }
        run.outcome.crcFailed = false;
        const EntryInfo entry = reader.Entry();
        if (listing) {
            if (!ListEntry(run, entry)) {
                result = 0;
                break;
            }
            continue;
        }
        const bool named = entry.name[0] != '\0';
        char converted[kPathSize];
        const char* name = named ? NameToPlace(run, entry, converted) : "";
        const bool leftOut = named && name == nullptr;
        if (named) {
            ++run.outcome.entries;
            if (leftOut) {
                // No usable local name: passed over or only decoded below.
                target.LeaveOut();
                name = entry.name;
            } else if (!ExtractEntry(run, entry, name, writing)) {
                result = 0;
            }
        } else if (entry.nameTooLong) {
            // A file of the archive will be missing: the user is told.
            char shown[kPathSize];
            ShownLongName(entry.longNameHead, shown);
            run.reporter.Report(run.job.owner, KindWarning, IdNameTooLong, shown);
        }
        if ((named && target.Cancelled()) || reader.VolumeRefused() || StopRequested(run)) {
            run.outcome.archiveCut = reader.VolumeRefused() || reader.DataCutShort();
            result = 0;
            break;
        }
        if (static_cast<int32_t>(run.outcome.entries) == run.job.entryLimit) {
            run.outcome.walkEnded = result != 0;
            break;
        }
        if (!named) {
            // A nameless entry is not extracted, but its stored bytes are
            // passed over so that the next header is read where it starts.
            if (!reader.PassOverData())
                result = 0;
        } else if (leftOut || (writing && target.Skipped())) {
            // Later entries of a solid archive depend on this one's model:
            // it is decoded and checked without being written.
            if (reader.IsSolid() ? !ExtractEntry(run, entry, name, false) : !reader.PassOverData())
                result = 0;
        }
        // A volume refused inside the entry's data.
        if (reader.VolumeRefused())
            result = 0;
        if (reader.VolumeRefused() || reader.DataCutShort())
            run.outcome.archiveCut = true;
        if (run.outcome.crcFailed || result == 0)
            break;
    }
    return result;
}

uint32_t ProgressSteps(uint32_t unpackedSize)
{
    return unpackedSize / kChunkSize + (unpackedSize % kChunkSize != 0 ? 1 : 0);
}

int ExtractAll(const ExtractJob& job, Reporter& reporter, ExtractOutcome* outcome)
{
    ExtractOutcome own;
    ExtractOutcome& out = outcome != nullptr ? *outcome : own;
    out = ExtractOutcome();
    // Whatever reports a failure during the run (a CRC mismatch, damage, a
    // failed write) makes the run fail: the program configured to run
    // afterwards must not start with files missing.
    const unsigned failuresBefore = reporter.Failures();
    RunVolumes volumes(job, reporter);
    ArchiveReader reader(job.archivePath, job.owner, reporter, job.password, &volumes);
    int result = 0;
    if (reader.IsOpen()) {
        ExtractionTarget target(job.destination, reporter,
                                job.display != nullptr ? job.display->Window() : job.owner);
        target.SetWatch(job.watch);
        Run run = {job, reporter, reader, target, out, 0};
        result = ExtractEntries(run);
    }
    if (reporter.Failures() != failuresBefore)
        result = 0;
    return result;
}
