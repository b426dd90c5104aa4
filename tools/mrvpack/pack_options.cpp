/*
 * Turns mrvpack's command line into PackOptions and holds its help text. ParsePackArguments walks
 * the options with an OptionScanner and offers each to a chain of readers (general, coding,
 * program, comment, names); the first reader that claims the option fills in its fields, and an
 * option no reader claims ends parsing with an error. Only once every option is read are the
 * positional arguments and the options that depend on one another checked, so the order of options
 * on the command line does not matter for those checks.
 */
#include "tools/mrvpack/pack_options.h"

#include "tools/codepage/code_page.h"

#include <cstdlib>
#include <cstring>

#include "resources/version.h"
#include "tools/console/option_scanner.h"

// MRV_STUB_FROM_PROGRAM is joined into the text by string-literal concatenation, so the default
// stub path shown is the one built into the program.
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

// Reads a decimal count with an optional binary suffix k, m or g in either case: "64k" gives 64 *
// 1024 = 65536, "2G" gives 2147483648, and "1.5m" fails because ".5m" is no suffix. Anything after
// the digits other than one of these letters fails.
bool ParseSize(const std::string& text, uint64_t& size)
{
    // strtoull would skip leading spaces and accept a sign, turning "-1" into a huge value;
    // requiring a leading digit refuses both.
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
    // Refuses a product that would wrap, e.g. any count above UINT64_MAX / 1073741824 with a g
    // suffix.
    if (value > UINT64_MAX / scale)
        return false;
    size = value * scale;
    return true;
}

namespace {

// What an option's reader made of it.
enum class Read { NotMine, Taken, Failed };

// Maps a reader's success to Taken and its failure to Failed, keeping whatever error the failed
// call set.
Read Taken(bool ok)
{
    return ok ? Read::Taken : Read::Failed;
}

// A number option's value, in its range.
bool NumberValue(OptionScanner& scan, long low, long high, long& number, const char* range,
                 std::string& error)
{
    // A missing value keeps the scanner's own error; a value out of low..high is reported with the
    // caller's range text instead.
    std::string text;
    if (!scan.Value(text, error))
        return false;
    if (!ParseNumberInRange(text, low, high, number)) {
        error = range;
        return false;
    }
    return true;
}

// How the data is coded: method, model, blocks, volumes, scrambling.
Read ReadCodingOption(OptionScanner& scan, PackOptions& options, std::string& error)
{
    std::string text;
    long number = 0;
    // Each branch claims its option; an option none of them knows returns NotMine untouched so the
    // next reader in ParsePackArguments can try it.
    if (scan.Is("-m0", "--store")) {
        options.method = 0;
    } else if (scan.Is("-m1", "--compress")) {
        options.method = 1;
    } else if (scan.Is("-o", "--order")) {
        if (!NumberValue(scan, 2, 16, number, "the order must be 2 to 16", error))
            return Read::Failed;
        options.order = static_cast<int>(number);
    } else if (scan.Is("-M", "--memory")) {
        if (!NumberValue(scan, 1, 256, number, "the model memory must be 1 to 256 MiB", error))
            return Read::Failed;
        options.memoryMiB = static_cast<uint32_t>(number);
    } else if (scan.Is("--no-solid")) {
        options.solid = false;
    } else if (scan.Is("-j", "--jobs")) {
        if (!NumberValue(scan, 1, 256, number, "the number of jobs must be 1 to 256", error))
            return Read::Failed;
        options.jobs = static_cast<unsigned>(number);
    } else if (scan.Is("--block")) {
        if (!scan.Value(text, error))
            return Read::Failed;
        // Both ends are inclusive: "64k" and "4g" (4294967296) pass, "63k" and "4097m" fail.
        if (!ParseSize(text, options.blockBytes) || options.blockBytes < 65536 ||
            options.blockBytes > (1ull << 32)) {
            error = "the block size must be 64k to 4g: " + text;
            return Read::Failed;
        }
    } else if (scan.Is("--keep-order")) {
        options.keepOrder = true;
    } else if (scan.Is("-v", "--volume")) {
        if (!scan.Value(text, error))
            return Read::Failed;
        // Only zero is refused here; CheckRequest in main.cpp later refuses sizes above 4 GiB - 1.
        if (!ParseSize(text, options.volumeSize) || options.volumeSize == 0) {
            error = "not a volume size: " + text;
            return Read::Failed;
        }
    } else if (scan.Is("--scramble")) {
        options.scramble = true;
    } else if (scan.Is("-p", "--password")) {
        // A password implies scrambling, so -p alone is enough without --scramble.
        options.scramble = true;
        return Taken(scan.Value(options.password, error));
    } else {
        return Read::NotMine;
    }
    return Read::Taken;
}

// The self-extracting program: its stub, icon and version information.
Read ReadProgramOption(OptionScanner& scan, PackOptions& options, std::string& error)
{
    std::string text;
    // Plain --sfx reads no following argument, so stubPath stays empty and LoadStub in main.cpp
    // searches for the default stub.
    if (scan.Is("--sfx")) {
        options.sfx = true;
        // --sfx=STUB names the stub.
        if (scan.HasInlineValue())
            return Taken(scan.Value(options.stubPath, error));
    } else if (scan.Is("--stub")) {
        // Like --sfx=STUB, but the stub path is taken as the option's value and sfx is turned on
        // too.
        options.sfx = true;
        return Taken(scan.Value(options.stubPath, error));
    } else if (scan.Is("--icon")) {
        if (!scan.Value(options.iconPath, error))
            return Read::Failed;
        // An empty value is refused here, since LoadStub-side code treats an empty iconPath as no
        // icon given.
        if (options.iconPath.empty()) {
            error = "--icon needs an .ico file";
            return Read::Failed;
        }
    } else if (scan.Is("--version-info")) {
        // AddVersionField runs only when a value was read, because && stops at the first failure.
        return Taken(scan.Value(text, error) &&
                     AddVersionField(text, options.versionFields, error));
    } else {
        return Read::NotMine;
    }
    return Read::Taken;
}

// The archive's comment: plain, or the self-extractor's configuration.
Read ReadCommentOption(OptionScanner& scan, PackOptions& options, std::string& error)
{
    // Each configuration text sets both its own given flag and configurationGiven; the latter lets
    // CheckPackOptions refuse a mix with -c and makes main.cpp build a configuration string
    // instead of a plain comment.
    ConfigurationFields& config = options.configuration;
    // A configuration text: its field and the flag that says it was given.
    struct TextOption {
        const char* name;
        std::string* value;
        bool* given;
    } texts[] = {
        {"--dest", &config.destination, &config.destinationGiven},
        {"--title", &config.title, &config.titleGiven},
        {"--about", &config.about, &config.aboutGiven},
        {"--run", &config.command, &config.commandGiven},
        {"--question", &config.question, &config.questionGiven},
    };
    // Options are matched by their long names only; none of the configuration texts has a short
    // form.
    for (const TextOption& text : texts) {
        if (scan.Is(text.name)) {
            *text.given = options.configurationGiven = true;
            return Taken(scan.Value(*text.value, error));
        }
    }
    if (scan.Is("-c", "--comment")) {
        options.commentGiven = true;
        return Taken(scan.Value(options.comment, error));
    }
    // The three flags need no value; each also marks the configuration as given, so "--auto" alone
    // is enough to make one.
    if (scan.Is("--auto"))
        config.automatic = options.configurationGiven = true;
    else if (scan.Is("--temp"))
        config.temporary = options.configurationGiven = true;
    else if (scan.Is("--wait"))
        config.wait = options.configurationGiven = true;
    else
        return Read::NotMine;
    return Read::Taken;
}

// Which names are packed, and in which code page.
Read ReadNamesOption(OptionScanner& scan, PackOptions& options, std::string& error)
{
    std::string text;
    // ParseCodePageName accepts a number or "utf-8"; whether the system can convert that code page
    // is checked later in CheckRequest.
    if (scan.Is("--codepage")) {
        if (!scan.Value(text, error))
            return Read::Failed;
        if (!ParseCodePageName(text, options.codePage)) {
            error = "not a code page: " + text + " (a number, or utf-8)";
            return Read::Failed;
        }
    } else if (scan.Is("-x", "--exclude")) {
        if (!scan.Value(text, error))
            return Read::Failed;
        // An empty pattern is refused; scan.Option() names the spelling the user typed, -x or
        // --exclude.
        if (text.empty()) {
            error = scan.Option() + " needs a pattern";
            return Read::Failed;
        }
        // Patterns accumulate in the order given; -x may be repeated.
        options.excludes.push_back(text);
    } else {
        return Read::NotMine;
    }
    return Read::Taken;
}

// Tried first in the chain; these options set flags only and never read a value.
Read ReadGeneralOption(OptionScanner& scan, PackOptions& options)
{
    if (scan.Is("-h", "--help"))
        options.showHelp = true;
    else if (scan.Is("--version"))
        options.showVersion = true;
    else if (scan.Is("-q", "--quiet"))
        options.quiet = true;
    else
        return Read::NotMine;
    return Read::Taken;
}

// The archive and what goes into it, and the options that only make sense
// together.
bool CheckPackOptions(const std::vector<std::string>& positional, PackOptions& options,
                      std::string& error)
{
    // The first positional argument is the archive and at least one input must follow, e.g.
    // "mrvpack out.mrv docs/" gives output out.mrv and inputs {docs/}.
    if (positional.size() < 2) {
        error = positional.empty() ? "no archive and nothing to pack" : "nothing to pack";
        return false;
    }
    options.output = positional[0];
    options.inputs.assign(positional.begin() + 1, positional.end());
    // Checked after all options are read, so "--icon a.ico --sfx" is accepted as well as "--sfx
    // --icon a.ico".
    if (!options.sfx && (!options.iconPath.empty() || !options.versionFields.empty())) {
        error = "--icon and --version-info change the self-extracting program: they need --sfx";
        return false;
    }
    if (options.commentGiven && options.configurationGiven) {
        error = "a comment and a self-extractor configuration share one place: give one of them";
        return false;
    }
    // compare on a string shorter than two bytes compares what there is, so "" and "@" are not
    // taken as configurations.
    if (options.commentGiven && options.comment.compare(0, 2, "@@") == 0) {
        error = "a comment that starts with \"@@\" is a configuration: use --auto, --dest, "
                "--title, --about, --run and --question";
        return false;
    }
    return true;
}

} // namespace

bool ParsePackArguments(int argc, char** argv, PackOptions& options, std::string& error)
{
    OptionScanner scan(argc, argv);
    // Readers are tried in a fixed order, and the first that does not return NotMine decides; an
    // option is therefore owned by exactly one reader.
    while (scan.NextOption()) {
        Read read = ReadGeneralOption(scan, options);
        if (read == Read::NotMine)
            read = ReadCodingOption(scan, options, error);
        if (read == Read::NotMine)
            read = ReadProgramOption(scan, options, error);
        if (read == Read::NotMine)
            read = ReadCommentOption(scan, options, error);
        if (read == Read::NotMine)
            read = ReadNamesOption(scan, options, error);
        if (read == Read::NotMine) {
            error = "unknown option " + scan.Option();
            return false;
        }
        // After a claimed option the scanner gets a last say through InlineValueTaken, which can
        // fail with its own error even when the reader succeeded.
        if (read == Read::Failed || !scan.InlineValueTaken(error))
            return false;
    }
    // Help and version skip the positional checks, so "mrvpack --help" works without an archive or
    // inputs.
    if (options.showHelp || options.showVersion)
        return true;
    return CheckPackOptions(scan.Positional(), options, error);
}
