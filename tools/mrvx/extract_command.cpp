#include <cstdio>
#include <thread>

#include "archive/archive_reader.h"
#include "extract/extract_all.h"
#include "pathutil/pathutil.h"
#include "report/message_reporter.h"
#include "tools/console/console_text.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/console_progress.h"
#include "tools/mrvx/core_path.h"
#include "tools/mrvx/entry_names.h"

int ExitCodeOf(const ConsoleUi& ui, bool succeeded)
{
    if (ui.stopped)
        return ExitStopped;
    if (!succeeded || ui.errors != 0)
        return ExitFatal;
    return ui.warnings != 0 ? ExitWarning : ExitOk;
}

namespace {

// The blocks of 32 KiB the reader steps the progress by, over the entries.
class StepCount final : public EntryLister {
public:
    void Archive(const char*, bool) override {}
    void Entry(const EntryInfo& entry, uint64_t, uint32_t) override
    {
        steps += ProgressSteps(entry.unpackedSize);
    }
    uint64_t steps = 0;
};

} // namespace

uint64_t CountProgressSteps(const std::string& archive, const ExtractOptions& options)
{
    // A listing nobody sees: its messages would only repeat the real run's.
    Reporter unshown(nullptr);
    StepCount count;
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.password = options.password.c_str();
    job.mode = ExtractMode::List;
    job.lister = &count;
    ExtractAll(job, unshown);
    return count.steps;
}

std::unique_ptr<AheadDecoder> DecodeAhead(const ExtractOptions& options, const std::string& archive,
                                          ProgressDisplay* display)
{
    unsigned jobs = options.jobs != 0 ? options.jobs : std::thread::hardware_concurrency();
    if (jobs <= 1)
        return nullptr;
    std::unique_ptr<AheadDecoder> ahead(new AheadDecoder(archive, options.password));
    if (!ahead->Plan(jobs))
        return nullptr;
    ahead->Start(jobs);
    return ahead;
}

static bool ArchiveHasBytes(const char* archive)
{
    FILE* file = PlatformOpenStream(archive, "rb");
    if (file == nullptr)
        return false;
    bool hasBytes = fgetc(file) != EOF;
    fclose(file);
    return hasBytes;
}

bool RunCompleted(const ExtractJob& job, ConsoleUi& ui, ProgressBar& bar, ExtractOutcome& outcome)
{
    Reporter reporter(&ui);
    int result = ExtractAll(job, reporter, &outcome);
    bar.Clear();
    // An empty file is no archive and the run says nothing of it.
    if (result == 0 && reporter.Failures() == 0 && !ArchiveHasBytes(job.archivePath)) {
        ui.Error(LocalPathText(job.archivePath) + " is empty");
        return false;
    }
    // The run fails for every message the reader reports; those that are
    // warnings alone (a name too long to use, attributes not applied) leave
    // the other entries done when the walk went on to the archive's end, and
    // the warning count gives exit code 1. A run cut short (a CRC mismatch,
    // also a warning, is damaged data; a truncated archive, a volume not
    // given, a file that could not be made) is an error.
    return result != 0 || (outcome.walkEnded && ui.errors == 0);
}

int ExtractArchive(const ExtractOptions& options, const std::string& archive,
                   const std::string& destination, ConsoleUi& ui, ProgressBar& bar)
{
    if (!FileExists(destination.c_str()) && !MakeDirectoryChain(destination.c_str())) {
        ui.Error("cannot create the folder " + LocalPathText(destination));
        return ExitFatal;
    }
    ConsoleProgress display(bar);
    // The self-extractor's run, with the password the user gave.
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.destination = destination.c_str();
    job.password = options.password.c_str();
    job.display = &display;
    job.convertName = ConvertEntryName;
    std::unique_ptr<AheadDecoder> ahead = DecodeAhead(options, archive, &display);
    job.ahead = ahead.get();
    ExtractOutcome outcome;
    bool completed = RunCompleted(job, ui, bar, outcome);
    if (!options.quiet && completed && ui.errors == 0)
        printf("%u entries extracted to %s\n", outcome.entries,
               ConsoleText(options.destination.c_str()).c_str());
    return ExitCodeOf(ui, completed);
}
