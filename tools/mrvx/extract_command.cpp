#include <cstdio>

#include "extract/extract_all.h"
#include "pathutil/pathutil.h"
#include "tools/console/console_text.h"
#include "tools/mrvx/archive_walk.h"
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

uint64_t CountProgressSteps(const std::string& archive, const ExtractOptions& options)
{
    // A quiet pass: its messages would only repeat the real run's.
    ProgressBar silent(false);
    ExtractOptions quiet = options;
    ConsoleUi ui(silent, quiet, false);
    Reporter unshown(nullptr);
    uint64_t steps = 0;
    {
        ArchiveReader reader(archive.c_str(), nullptr, unshown);
        ArchiveWalk walk(reader, ui);
        if (walk.Open(options.password.c_str(), nullptr)) {
            while (walk.Next()) {
                uint32_t size = walk.entry.unpackedSize;
                steps += size / 32768 + (size % 32768 != 0 ? 1 : 0);
                if (!walk.SkipData())
                    break;
            }
        }
    }
    return steps;
}

static bool ArchiveHasBytes(const std::string& archive)
{
    FILE* file = PlatformOpenStream(archive.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool hasBytes = fgetc(file) != EOF;
    fclose(file);
    return hasBytes;
}

int ExtractArchive(const ExtractOptions& options, const std::string& archive,
                   const std::string& destination, ConsoleUi& ui, ProgressBar& bar)
{
    if (!FileExists(destination.c_str()) && !MakeDirectoryChain(destination.c_str())) {
        ui.Error("cannot create the folder " + LocalPathText(destination));
        return ExitFatal;
    }
    Reporter reporter(&ui);
    ConsoleProgress display(bar);
    // The self-extractor's run, with the password the user gave.
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.destination = destination.c_str();
    job.password = options.password.c_str();
    job.display = &display;
    job.convertName = ConvertEntryName;
    ExtractOutcome outcome;
    int result = ExtractAll(job, reporter, &outcome);
    bar.Clear();
    // An empty file is no archive and the run says nothing of it.
    if (result == 0 && reporter.Failures() == 0 && !ArchiveHasBytes(archive)) {
        ui.Error(LocalPathText(archive) + " is empty");
        return ExitFatal;
    }
    // The run fails for every message the reader reports; those that are
    // warnings alone (a name too long to use, attributes not applied) leave
    // the other entries done when the walk went on to the archive's end, and
    // the warning count gives exit code 1. A run cut short (a CRC mismatch,
    // also a warning, is damaged data; a truncated archive, a volume not
    // given, a file that could not be made) is an error.
    bool completed = result != 0 || (outcome.walkEnded && ui.errors == 0);
    if (!options.quiet && completed && ui.errors == 0)
        printf("%u entries extracted to %s\n", outcome.entries,
               ConsoleText(options.destination.c_str()).c_str());
    return ExitCodeOf(ui, completed);
}
