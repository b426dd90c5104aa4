/*
 * Parses mrvx's command line into ExtractOptions: OptionScanner hands over each option in turn,
 * ReadExtractOption applies it, and once the options are done ReadCommand takes the positional
 * command letter and archive. When two options set the same field, the later one overrides the
 * earlier. Help and version end parsing successfully without a command, and kExtractUsage is the
 * text --help prints.
 */
#include "tools/mrvx/extract_options.h"

#include <cstdlib>

#include <vector>

#include "tools/codepage/code_page.h"
#include "tools/console/option_scanner.h"

// The defaults it names are those of ExtractOptions' initializers: destination '.', overwrite ask,
// and jobs 0 meaning one per processor.
const char* const kExtractUsage =
    "usage: mrvx COMMAND [options] ARCHIVE\n"
    "\n"
    "ARCHIVE is an archive, a self-extracting .exe or the first file of a volume\n"
    "set (the next volumes, NAME-000.mrv, NAME-001.mrv ..., are found beside it).\n"
    "\n"
    "commands:\n"
    "  l    list the entries: time, attributes, sizes, ratio, method, name\n"
    "  t    test: decode every entry and check its CRC, write nothing\n"
    "  x    extract into the destination folder\n"
    "\n"
    "options:\n"
    "  -o DIR                 destination folder for x (default: the current folder)\n"
    "  -y, --overwrite=always replace existing files without asking\n"
    "  -n, --overwrite=never  keep existing files\n"
    "  --overwrite=ask        ask on a terminal (the default; without a terminal\n"
    "                         existing files are kept, with a warning)\n"
    "  --absolute             extract stored absolute paths where they point\n"
    "                         (without it they go under the destination)\n"
    "  -p TEXT                password of scrambled entries (default: the empty\n"
    "                         one, as the self-extractor uses)\n"
    "  --codepage N           the Windows code page of the names in the archive\n"
    "                         (a number, or utf-8), over the one the archive\n"
    "                         records; an archive without a record is read in\n"
    "                         1252 (on Windows, the system's ANSI code page);\n"
    "                         a byte with no local form is shown and extracted\n"
    "                         as %XX\n"
    "  -j N                   decode on N threads for x and t (default: one per\n"
    "                         processor), each model of a solid archive on its\n"
    "                         own; files are placed, questions asked and messages\n"
    "                         shown in archive order, as with -j 1\n"
    "  -q                     no progress bar\n"
    "  -h, --help             this text\n"
    "  --version              the version\n"
    "\n"
    "Exit codes: 0 done, 1 warnings (entries skipped, attributes not set),\n"
    "2 error (damaged or truncated archive, missing volume, CRC error, file not\n"
    "written), 7 bad command line, 255 stopped by the user.\n";

namespace {

// One option; false, with `error` set, when it is unknown or its value is not
// usable.
bool ReadExtractOption(OptionScanner& scan, ExtractOptions& options, std::string& error)
{
    std::string text;
    long number = 0;
    const std::string& option = scan.Option();
    if (scan.Is("-h", "--help")) {
        options.showHelp = true;
    } else if (scan.Is("--version")) {
        options.showVersion = true;
    } else if (scan.Is("-o")) {
        // A bare -o takes its folder as a value from the scanner, which sets error when no value
        // can be read.
        return scan.Value(options.destination, error);
    } else if (option.size() > 2 && option.compare(0, 2, "-o") == 0 && option[2] != '-') {
        // Glued form, e.g. '-oout' gives 'out'; an option such as '-o-x' fails the third-byte test
        // and ends as an unknown option.
        options.destination = option.substr(2); // -oDIR
    } else if (scan.Is("-y")) {
        options.overwrite = OverwritePolicy::Always;
    } else if (scan.Is("-n")) {
        options.overwrite = OverwritePolicy::Never;
    } else if (scan.Is("--overwrite")) {
        if (!scan.Value(text, error))
            return false;
        // The value must be one of the three words exactly; -y and -n are shorthands for the first
        // two.
        if (text == "always")
            options.overwrite = OverwritePolicy::Always;
        else if (text == "never")
            options.overwrite = OverwritePolicy::Never;
        else if (text == "ask")
            options.overwrite = OverwritePolicy::Ask;
        else {
            error = "--overwrite is always, never or ask";
            return false;
        }
    } else if (scan.Is("--absolute")) {
        options.absolutePaths = true;
    } else if (scan.Is("-p")) {
        // A password given as empty still counts as given, which the default empty one does not.
        options.passwordGiven = true;
        return scan.Value(options.password, error);
    } else if (scan.Is("--codepage")) {
        if (!scan.Value(text, error))
            return false;
        // ParseCodePageName fills options.codePage; whether this system can convert that page is
        // checked later, in main.
        if (!ParseCodePageName(text, options.codePage)) {
            error = "not a code page: " + text + " (a number, or utf-8)";
            return false;
        }
    } else if (scan.Is("-j", "--jobs")) {
        if (!scan.Value(text, error))
            return false;
        // 0 is refused here although options.jobs uses 0 for one per processor, so that default is
        // reached only by leaving -j out; e.g. '-j 300' fails and '-j 4' stores 4.
        if (!ParseNumberInRange(text, 1, 256, number)) {
            error = "the number of jobs must be 1 to 256";
            return false;
        }
        options.jobs = static_cast<unsigned>(number);
    } else if (scan.Is("-q", "--quiet")) {
        options.quiet = true;
    } else {
        error = "unknown option " + option;
        return false;
    }
    return true;
}

// The command letter and the one archive.
bool ReadCommand(const std::vector<std::string>& positional, ExtractOptions& options,
                 std::string& error)
{
    if (positional.empty()) {
        error = "no command";
        return false;
    }
    // The command must come first among the positionals; the archive is the second.
    const std::string& command = positional[0];
    if (command == "l")
        options.command = Command::List;
    else if (command == "t")
        options.command = Command::Test;
    else if (command == "x")
        options.command = Command::Extract;
    else {
        error = "unknown command " + command + " (l, t or x)";
        return false;
    }
    // Exactly two positionals are needed: one alone gives 'no archive', three or more give 'one
    // archive at a time'.
    if (positional.size() != 2) {
        error = positional.size() < 2 ? "no archive" : "one archive at a time";
        return false;
    }
    options.archive = positional[1];
    return true;
}

} // namespace

bool ParseExtractArguments(int argc, char** argv, ExtractOptions& options, std::string& error)
{
    OptionScanner scan(argc, argv);
    while (scan.NextOption()) {
        // Each option must be applied and then pass scan.InlineValueTaken, which can also set
        // error; the first failure ends parsing.
        if (!ReadExtractOption(scan, options, error) || !scan.InlineValueTaken(error))
            return false;
    }
    // Help and version need no command or archive, so '--help' alone parses.
    if (options.showHelp || options.showVersion)
        return true;
    if (!ReadCommand(scan.Positional(), options, error))
        return false;
    // The default is '.' and the glued -oDIR form is never empty, so only an empty value given to
    // -o reaches this.
    if (options.destination.empty()) {
        error = "-o needs a folder";
        return false;
    }
    return true;
}
