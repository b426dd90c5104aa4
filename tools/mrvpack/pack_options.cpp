#include "tools/mrvpack/pack_options.h"

#include "tools/codepage/code_page.h"

#include <cstdlib>
#include <cstring>

#include "resources/version.h"

const char* const kPackUsage =
    "usage: mrvpack [options] ARCHIVE FILE|FOLDER...\n"
    "\n"
    "Packs files and folders (recursively) into ARCHIVE. A folder is stored\n"
    "under its own name; give it with a trailing slash (or \".\") to store its\n"
    "contents only.\n"
    "\n"
    "  -m0, --store            store the data as it is\n"
    "  -m1, --compress         compress (the default)\n"
    "  -o N, --order N         model order 2..16 (default 6)\n"
    "  -M N, --memory N        model memory in MiB, 1..256 (default 16)\n"
    "  --no-solid              start a fresh model for every file\n"
    "  -j N, --jobs N          code on N threads (default: one per processor);\n"
    "                          memory: about N models plus N blocks in flight\n"
    "  --block SIZE            input per solid block, each coded on its own with a\n"
    "                          fresh model (k, m, g suffixes; default twice the\n"
    "                          model memory); the archive is the same for any -j\n"
    "  --keep-order            pack files in the order given (folders walked by\n"
    "                          name) instead of by extension, then name\n"
    "  -v SIZE, --volume SIZE  split into volumes of SIZE bytes (k, m, g suffixes;\n"
    "                          at least 64k): ARCHIVE, then NAME-000.mrv, -001 ...\n"
    "  --scramble              scramble the stored bytes (with the empty password,\n"
    "                          which is the one the self-extractor uses)\n"
    "  -p TEXT, --password TEXT  scramble with this password\n"
    "  --sfx, --sfx=STUB       write a self-extracting program: the stub\n"
    "                          (default: mrvstub.exe beside mrvpack, then in\n"
    "                          " MRV_STUB_FROM_PROGRAM " from it), then the archive\n"
    "  --icon FILE.ico         the self-extracting program's icon instead of the stub's\n"
    "  --version-info KEY=VALUE  version information of the self-extracting program\n"
    "                          (repeatable; FileDescription, ProductName, CompanyName,\n"
    "                          ProductVersion, FileVersion, LegalCopyright,\n"
    "                          OriginalFilename)\n"
    "  -c TEXT, --comment TEXT   a plain archive comment\n"
    "  self-extractor configuration (any of these makes one):\n"
    "  --auto                  extract at once, without waiting for the user\n"
    "  --dest DIR              destination; {TEMP} and {DEFAULT} are replaced by the\n"
    "                          temporary folder and the program's folder\n"
    "  --title TEXT            window title\n"
    "  --about TEXT            the \"about\" text\n"
    "  --run COMMAND           program to start from the destination afterwards\n"
    "  --question TEXT         ask this before starting it\n"
    "  --temp                  installer mode: extract into a new private folder under\n"
    "                          the temporary folder, wait for the program and the\n"
    "                          processes it starts, end with its exit code, then\n"
    "                          remove the folder (a stub that predates it extracts\n"
    "                          to --dest and does not wait)\n"
    "  --wait                  wait for the program and end with its exit code\n"
    "  --codepage N            the Windows code page the names are stored in\n"
    "                          (default 1252, Western European; utf-8 or 65001:\n"
    "                          names of any language); a name it has no form for\n"
    "                          is refused; the archive records it for the readers\n"
    "  -x PATTERN, --exclude PATTERN  leave out what matches (repeatable): * is any\n"
    "                          run of characters, separators included, ? one\n"
    "                          character, matched against the stored path\n"
    "  -q, --quiet             no progress bar and no summary\n"
    "  -h, --help              this text\n"
    "  --version               the version\n"
    "\n"
    "Exit codes: 0 done, 1 done with files skipped, 2 error, 7 bad command line.\n";

bool ParseSize(const std::string& text, uint64_t& size)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    unsigned long long value = strtoull(text.c_str(), &end, 10);
    uint64_t scale = 1;
    std::string suffix = end;
    if (suffix == "k" || suffix == "K")
        scale = 1024;
    else if (suffix == "m" || suffix == "M")
        scale = 1024 * 1024;
    else if (suffix == "g" || suffix == "G")
        scale = 1024ull * 1024 * 1024;
    else if (!suffix.empty())
        return false;
    if (value > UINT64_MAX / scale)
        return false;
    size = value * scale;
    return true;
}

static bool ParseNumber(const std::string& text, long low, long high, long& value)
{
    char* end = nullptr;
    value = strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value >= low && value <= high;
}

bool ParsePackArguments(int argc, char** argv, PackOptions& options, std::string& error)
{
    std::vector<std::string> positional;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            positional.push_back(arg);
            continue;
        }
        // Options that take a value take the next argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        long number = 0;
        ConfigurationFields& config = options.configuration;
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "-h" || arg == "--help") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "-m0" || arg == "--store") {
            options.method = 0;
        } else if (arg == "-m1" || arg == "--compress") {
            options.method = 1;
        } else if (arg == "-o" || arg == "--order") {
            if (!value(text))
                return false;
            if (!ParseNumber(text, 2, 16, number)) {
                error = "the order must be 2 to 16";
                return false;
            }
            options.order = static_cast<int>(number);
        } else if (arg == "-M" || arg == "--memory") {
            if (!value(text))
                return false;
            if (!ParseNumber(text, 1, 256, number)) {
                error = "the model memory must be 1 to 256 MiB";
                return false;
            }
            options.memoryMiB = static_cast<uint32_t>(number);
        } else if (arg == "--no-solid") {
            options.solid = false;
        } else if (arg == "-j" || arg == "--jobs") {
            if (!value(text))
                return false;
            if (!ParseNumber(text, 1, 256, number)) {
                error = "the number of jobs must be 1 to 256";
                return false;
            }
            options.jobs = static_cast<unsigned>(number);
        } else if (arg == "--block") {
            if (!value(text))
                return false;
            if (!ParseSize(text, options.blockBytes) || options.blockBytes < 65536 ||
                options.blockBytes > (1ull << 32)) {
                error = "the block size must be 64k to 4g: " + text;
                return false;
            }
        } else if (arg == "--keep-order") {
            options.keepOrder = true;
        } else if (arg == "-v" || arg == "--volume") {
            if (!value(text))
                return false;
            if (!ParseSize(text, options.volumeSize) || options.volumeSize == 0) {
                error = "not a volume size: " + text;
                return false;
            }
        } else if (arg == "--scramble") {
            options.scramble = true;
        } else if (arg == "-p" || arg == "--password") {
            if (!value(options.password))
                return false;
            options.scramble = true;
        } else if (arg == "--sfx") {
            options.sfx = true;
        } else if (arg.compare(0, 6, "--sfx=") == 0) {
            options.sfx = true;
            options.stubPath = arg.substr(6);
        } else if (arg == "--stub") {
            options.sfx = true;
            if (!value(options.stubPath))
                return false;
        } else if (arg == "--icon") {
            if (!value(options.iconPath))
                return false;
            if (options.iconPath.empty()) {
                error = "--icon needs an .ico file";
                return false;
            }
        } else if (arg == "--version-info") {
            if (!value(text) || !AddVersionField(text, options.versionFields, error))
                return false;
        } else if (arg == "-c" || arg == "--comment") {
            if (!value(options.comment))
                return false;
            options.commentGiven = true;
        } else if (arg == "--auto") {
            config.automatic = true;
            options.configurationGiven = true;
        } else if (arg == "--dest") {
            if (!value(config.destination))
                return false;
            config.destinationGiven = options.configurationGiven = true;
        } else if (arg == "--title") {
            if (!value(config.title))
                return false;
            config.titleGiven = options.configurationGiven = true;
        } else if (arg == "--about") {
            if (!value(config.about))
                return false;
            config.aboutGiven = options.configurationGiven = true;
        } else if (arg == "--run") {
            if (!value(config.command))
                return false;
            config.commandGiven = options.configurationGiven = true;
        } else if (arg == "--question") {
            if (!value(config.question))
                return false;
            config.questionGiven = options.configurationGiven = true;
        } else if (arg == "--temp") {
            config.temporary = options.configurationGiven = true;
        } else if (arg == "--wait") {
            config.wait = options.configurationGiven = true;
        } else if (arg == "--codepage" || arg.compare(0, 11, "--codepage=") == 0) {
            if (arg.size() > 10)
                text = arg.substr(11);
            else if (!value(text))
                return false;
            if (!ParseCodePageName(text, options.codePage)) {
                error = "not a code page: " + text + " (a number, or utf-8)";
                return false;
            }
        } else if (arg == "-x" || arg == "--exclude") {
            if (!value(text))
                return false;
            if (text.empty()) {
                error = arg + " needs a pattern";
                return false;
            }
            options.excludes.push_back(text);
        } else if (arg.compare(0, 10, "--exclude=") == 0 && arg.size() > 10) {
            options.excludes.push_back(arg.substr(10));
        } else if (arg == "-q" || arg == "--quiet") {
            options.quiet = true;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (options.showHelp || options.showVersion)
        return true;
    if (positional.size() < 2) {
        error = positional.empty() ? "no archive and nothing to pack" : "nothing to pack";
        return false;
    }
    options.output = positional[0];
    options.inputs.assign(positional.begin() + 1, positional.end());
    if (!options.sfx && (!options.iconPath.empty() || !options.versionFields.empty())) {
        error = "--icon and --version-info change the self-extracting program: they need --sfx";
        return false;
    }
    if (options.commentGiven && options.configurationGiven) {
        error = "a comment and a self-extractor configuration share one place: give one of them";
        return false;
    }
    if (options.commentGiven && options.comment.compare(0, 2, "@@") == 0) {
        error = "a comment that starts with \"@@\" is a configuration: use --auto, --dest, "
                "--title, --about, --run and --question";
        return false;
    }
    return true;
}
