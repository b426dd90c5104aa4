#include <cstdio>

#include "archive/records.h"
#include "tools/console/console_text.h"
#include "tools/mrvx/archive_walk.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/console_progress.h"

int TestArchive(const ExtractOptions& options, const std::string& archive, ConsoleUi& ui,
                ProgressBar& bar)
{
    Reporter reporter(&ui);
    ArchiveReader reader(archive.c_str(), nullptr, reporter);
    ArchiveWalk walk(reader, ui);
    ConsoleProgress display(bar);
    if (!walk.Open(options.password.c_str(), &display))
        return ExitCodeOf(ui, false);
    unsigned tested = 0;
    bool intact = true;
    while (walk.Next()) {
        bool folder = (reader.localHeader.attributes & kAttributeDirectory) != 0;
        bool named = reader.entryName[0] != '\0';
        if (!named) {
            ui.Warning("an entry without a name is passed over");
            if (!walk.SkipData()) {
                intact = false;
                break;
            }
            continue;
        }
        if (folder) {
            if (!walk.SkipData()) {
                intact = false;
                break;
            }
            ++tested;
            continue;
        }
        display.ShowStatus(EntryLine, 0, reader.entryName);
        if (!walk.TestData()) {
            // The entries after a damaged one may depend on it or be out of
            // step with the file: stop here, as an extraction would.
            intact = false;
            break;
        }
        ++tested;
    }
    bar.Clear();
    intact = intact && walk.AtEnd();
    if (!options.quiet)
        printf("%u entries tested%s\n", tested, intact && ui.errors == 0 ? ", all OK" : "");
    return ExitCodeOf(ui, intact);
}
