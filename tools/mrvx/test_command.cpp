#include <cstdio>

#include "extract/extract_all.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/console_progress.h"
#include "tools/mrvx/entry_names.h"

int TestArchive(const ExtractOptions& options, const std::string& archive, ConsoleUi& ui,
                ProgressBar& bar)
{
    ConsoleProgress display(bar);
    // The extraction's own run with nothing placed: an archive the
    // extraction would fail on cannot pass the test.
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.password = options.password.c_str();
    job.display = &display;
    job.mode = ExtractMode::Discard;
    job.convertName = ConvertEntryName;
    std::unique_ptr<AheadDecoder> ahead = DecodeAhead(options, archive, &display);
    job.ahead = ahead.get();
    ExtractOutcome outcome;
    bool completed = RunCompleted(job, ui, bar, outcome);
    // The entry whose data is damaged was met, not passed.
    unsigned tested = outcome.entries - (outcome.crcFailed ? 1 : 0);
    if (!options.quiet && outcome.opened)
        printf("%u entries tested%s\n", tested, completed && ui.errors == 0 ? ", all OK" : "");
    return ExitCodeOf(ui, completed);
}
