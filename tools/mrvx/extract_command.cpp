#include <cstdio>

#include "pathutil/pathutil.h"
#include "tools/console/console_text.h"
#include "tools/mrvx/archive_walk.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/console_progress.h"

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
                uint32_t size = reader.localHeader.unpackedSize;
                steps += size / 32768 + (size % 32768 != 0 ? 1 : 0);
                if (!walk.SkipData())
                    break;
            }
        }
    }
    return steps;
}

int ExtractArchive(const ExtractOptions& options, const std::string& archive,
                   const std::string& destination, ConsoleUi& ui, ProgressBar& bar)
{
    if (!FileExists(destination.c_str()) && !MakeDirectoryChain(destination.c_str())) {
        ui.Error("cannot create the folder " + destination);
        return ExitFatal;
    }
    Reporter reporter(&ui);
    ArchiveReader reader(archive.c_str(), nullptr, reporter);
    ConsoleProgress display(bar);
    // ExtractAll's steps, with the password the user gave (it passes the
    // empty one, as the self-extractor has no way to ask for another).
    if (!reader.PrepareFiles()) {
        reader.ReleaseFiles();
        if (ui.errors == 0)
            ui.Error(archive + " is empty");
        return ExitFatal;
    }
    reader.SetExtractionTarget(options.password.c_str(), destination.c_str(), &display);
    ExtractRequest request = {0, 0, -1, "*.*", 0};
    int result = reader.ExtractEntries(request);
    bool crcFailed = reader.crcFailed != 0;
    reader.ReleaseFiles();
    bar.Clear();
    // The run fails for every message the reader reports; those that are
    // warnings alone (a name too long to use, attributes not applied) leave
    // the other entries done, and the warning count gives exit code 1. A CRC
    // mismatch, also a warning, is damaged data.
    bool completed = result != 0 || (!crcFailed && ui.warnings != 0 && ui.errors == 0);
    if (!options.quiet && completed && ui.errors == 0)
        printf("%u entries extracted to %s\n", reader.extractedCount,
               ConsoleText(options.destination.c_str()).c_str());
    return ExitCodeOf(ui, completed);
}
