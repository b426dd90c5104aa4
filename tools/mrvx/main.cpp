// mrvx: lists, tests and extracts archives, self-extracting programs and
// volume sets from the command line, on the core's reader.
#include <cstdio>

#include "resources/version.h"
#include "tools/codepage/code_page.h"
#include "tools/console/console_text.h"
#include "tools/console/exit_codes.h"
#include "tools/console/progress_bar.h"
#include "tools/console/terminal.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/console_ui.h"
#include "tools/mrvx/core_path.h"
#include "tools/mrvx/entry_names.h"
#include "tools/mrvx/extract_options.h"
#include "tools/mrvx/names_code_page.h"

int main(int argc, char** argv)
{
    ExtractOptions options;
    std::string error;
    // A bad command line exits with ExitUsage before any file is touched; help and version,
    // checked next, touch nothing either.
    if (!ParseExtractArguments(argc, argv, options, error)) {
        fprintf(stderr, "mrvx: %s\n(mrvx --help shows the commands)\n",
                ConsoleText(error.c_str()).c_str());
        return ExitUsage;
    }
    if (options.showHelp) {
        fputs(kExtractUsage, stdout);
        return ExitOk;
    }
    if (options.showVersion) {
        printf("mrvx %s\n", MRV_VERSION_TEXT);
        return ExitOk;
    }
    // A code page given with --codepage is checked here as a command-line error; one taken from
    // the archive is checked after the paths, as a fatal error.
    if (options.codePage != 0 && !CodePageAvailable(options.codePage)) {
        fprintf(stderr, "mrvx: code page %u cannot be converted on this system\n",
                options.codePage);
        return ExitUsage;
    }
    std::string archive;
    std::string destination;
    if (!ToCoreAbsolutePath(options.archive, archive)) {
        fprintf(stderr, "mrvx: the path %s is too long\n",
                ConsoleText(options.archive.c_str()).c_str());
        return ExitFatal;
    }
    // The destination is resolved for every command, l and t included, so a -o that cannot be
    // converted fails those too.
    if (!ToCoreDestinationPath(options.destination, destination)) {
        fprintf(stderr, "mrvx: the path %s is too long\n",
                ConsoleText(options.destination.c_str()).c_str());
        return ExitFatal;
    }

    // With options.codePage 0, the archive's own record decides; otherwise the given page stands.
    unsigned codePage = NamesCodePage(options.codePage, archive);
    if (!CodePageAvailable(codePage)) {
        fprintf(stderr,
                "mrvx: the archive's names are in code page %u, which cannot be converted on "
                "this system (--codepage reads them in another)\n",
                codePage);
        return ExitFatal;
    }
    // Set before any command runs, since entry names are converted through this run-wide code
    // page.
    UseArchiveCodePage(codePage);

    // The bar appears only when stderr is a terminal, -q is not given and the command is not l.
    ProgressBar bar(StderrIsTerminal() && !options.quiet && options.command != Command::List);
    // The third argument is true only when both stdin and stderr are terminals.
    ConsoleUi ui(bar, options, StdinIsTerminal() && StderrIsTerminal());
    // The total costs a full listing pass over the archive before the real run, so it is made only
    // when the bar is shown.
    if (bar.Enabled())
        bar.Start(CountProgressSteps(archive, options));
    // Command::None leaves this at ExitFatal.
    int code = ExitFatal;
    switch (options.command) {
    case Command::List:
        code = ListArchive(options, archive, ui);
        break;
    case Command::Test:
        code = TestArchive(options, archive, ui, bar);
        break;
    case Command::Extract:
        code = ExtractArchive(options, archive, destination, ui, bar);
        break;
    case Command::None:
        break;
    }
    // Clears any bar line left on stderr before the program exits.
    bar.Clear();
    return code;
}
