#include "tools/mrvx/extract_options.h"

#include <cstdlib>

#include <vector>

#include "tools/codepage/code_page.h"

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

bool ParseExtractArguments(int argc, char** argv, ExtractOptions& options, std::string& error)
{
    std::vector<std::string> positional;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "-o") {
            if (!value(options.destination))
                return false;
        } else if (arg.size() > 2 && arg.compare(0, 2, "-o") == 0 && arg[2] != '-') {
            options.destination = arg.substr(2);
        } else if (arg == "-y" || arg == "--overwrite=always") {
            options.overwrite = OverwritePolicy::Always;
        } else if (arg == "-n" || arg == "--overwrite=never") {
            options.overwrite = OverwritePolicy::Never;
        } else if (arg == "--overwrite=ask") {
            options.overwrite = OverwritePolicy::Ask;
        } else if (arg == "--absolute") {
            options.absolutePaths = true;
        } else if (arg == "-p") {
            if (!value(options.password))
                return false;
            options.passwordGiven = true;
        } else if (arg == "--codepage" || arg.compare(0, 11, "--codepage=") == 0) {
            std::string text = arg.size() > 10 ? arg.substr(11) : std::string();
            if (arg.size() == 10 && !value(text))
                return false;
            if (!ParseCodePageName(text, options.codePage)) {
                error = "not a code page: " + text + " (a number, or utf-8)";
                return false;
            }
        } else if (arg == "-j" || arg == "--jobs") {
            std::string text;
            if (!value(text))
                return false;
            char* end = nullptr;
            long jobs = strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || jobs < 1 || jobs > 256) {
                error = "the number of jobs must be 1 to 256";
                return false;
            }
            options.jobs = static_cast<unsigned>(jobs);
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.showHelp || options.showVersion)
        return true;
    if (positional.empty()) {
        error = "no command";
        return false;
    }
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
    if (positional.size() != 2) {
        error = positional.size() < 2 ? "no archive" : "one archive at a time";
        return false;
    }
    options.archive = positional[1];
    if (options.destination.empty()) {
        error = "-o needs a folder";
        return false;
    }
    return true;
}
