// mrvpack: makes archives and self-extracting programs from files and folders.
#include <cstdio>
#include <cstring>

#include "resources/version.h"
#include "tools/codepage/code_page.h"
#include "tools/console/console_text.h"
#include "tools/console/exit_codes.h"
#include "tools/console/progress_bar.h"
#include "tools/console/terminal.h"
#include "tools/mrvpack/configuration_string.h"
#include "tools/mrvpack/name_collisions.h"
#include "tools/mrvpack/pack_options.h"
#include "tools/mrvpack/pack_system.h"
#include "tools/mrvpack/packer.h"
#include "tools/mrvpack/source_tree.h"
#include "tools/mrvpack/stub_customization.h"
#include "tools/mrvpack/stub_location.h"
#include "tools/mrvpack/stub_scan.h"
#include "tools/mrvpack/stub_signature.h"

namespace {

int UsageError(const std::string& message)
{
    fprintf(stderr, "mrvpack: %s\n(mrvpack --help shows the options)\n",
            ConsoleText(message.c_str()).c_str());
    return ExitUsage;
}

bool ReadStub(const std::string& path, Bytes& stub, std::string& error)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the self-extractor stub " + path + ": " + strerror(errno);
        return false;
    }
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0 && stub.size() <= kScanStepLimit)
        stub.insert(stub.end(), buffer, buffer + got);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        error = "cannot read the self-extractor stub " + path;
        return false;
    }
    if (stub.size() < 2 || stub[0] != 'M' || stub[1] != 'Z') {
        error = path + " is not a Windows program";
        return false;
    }
    if (stub.size() >= kScanStepLimit) {
        error = path + " is too large for a stub: the self-extractor finds its archive only "
                       "within its first 100,000 bytes";
        return false;
    }
    if (FindStubSignature(stub) == StubSignature::Signed) {
        error = path + " is signed: an archive appended to it would break the signature. Make the "
                       "self-extracting program from the unsigned stub, then sign the program";
        return false;
    }
    return true;
}

// The reader finds volume n+1 by the last "-" of the previous name: a dash in
// the first volume's own name would lead it astray.
bool VolumeNameUsable(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find('-') == std::string::npos;
}

// The plain comment, or the configuration string built from the options,
// in the code page. A text the code page has no form for is refused, as a
// name is: a "?" in a title or a command would be another text.
bool CommentInCodePage(const PackOptions& options, std::string& comment, std::string& error)
{
    ConfigurationFields fields = options.configuration;
    struct Text {
        std::string* value;
        const char* option;
    } texts[] = {{&fields.destination, "--dest"},
                 {&fields.title, "--title"},
                 {&fields.about, "--about"},
                 {&fields.command, "--run"},
                 {&fields.question, "--question"}};
    if (!options.configurationGiven) {
        if (!LocalToStored(options.codePage, options.comment, comment)) {
            error = "the comment has a character that code page " +
                    std::to_string(options.codePage) + " has no form for";
            return false;
        }
        return true;
    }
    for (Text& text : texts) {
        std::string stored;
        if (!LocalToStored(options.codePage, *text.value, stored)) {
            error = std::string("the text of ") + text.option + " has a character that code page " +
                    std::to_string(options.codePage) + " has no form for";
            return false;
        }
        *text.value = stored;
    }
    return BuildConfigurationString(fields, comment, error);
}

// The checks of what the options ask that need more than the command line:
// the code page on this system, the comment in it, the volumes' names.
int CheckRequest(const PackOptions& options, std::string& comment)
{
    std::string error;
    if (!CodePageAvailable(options.codePage))
        return UsageError("code page " + std::to_string(options.codePage) +
                          " cannot be converted on this system");
    // The stub shows the comment's texts (title, about text, question) and
    // runs its command in the archive's code page, as it reads the names.
    if (!CommentInCodePage(options, comment, error))
        return UsageError(error);
    if (comment.size() > 0xFFFF)
        return UsageError("the comment is longer than 65535 bytes");
    if (options.volumeSize != 0 && !VolumeNameUsable(options.output))
        return UsageError("the first volume's name must not contain '-': the next volumes are "
                          "named after it with -000, -001 ...");
    if (options.volumeSize > 0xFFFFFFFFull)
        return UsageError("a volume can hold at most 4 GiB - 1 bytes of one entry; choose a "
                          "smaller volume size");
    return ExitOk;
}

// The self-extractor's stub, read and customized, when --sfx asks for one.
bool LoadStub(const PackOptions& options, Bytes& stub)
{
    if (!options.sfx)
        return true;
    std::string error;
    std::string stubPath = options.stubPath;
    if (stubPath.empty())
        stubPath = FindStub(StubCandidates(ProgramFolder()), error);
    if (stubPath.empty() || !ReadStub(stubPath, stub, error) ||
        !CustomizeStub(options, stubPath, stub, error) || !ArchiveFindableAfter(stub, error)) {
        fprintf(stderr, "mrvpack: %s\n", ConsoleText(error.c_str()).c_str());
        return false;
    }
    return true;
}

// What is packed: the files and folders found under the inputs, without the
// archive being written and without files too large for the format; their
// total size in `total`. Exit code ExitOk, or why nothing is packed.
int CollectItems(const PackOptions& options, const WarningSink& warn, ProgressBar& progress,
                 std::vector<SourceItem>& items, uint64_t& total)
{
    NameRules rules;
    rules.codePage = options.codePage;
    rules.excludes = options.excludes;
    std::vector<SourceItem> found;
    std::vector<std::string> unrepresentable;
    bool usable = CollectSources(options.inputs, found, warn, rules, &unrepresentable);
    if (!unrepresentable.empty()) {
        // A name stored with a replacement character would be another name:
        // the archive is not made at all.
        progress.Clear();
        fprintf(stderr,
                "mrvpack: code page %u has no form for %s (another --codepage, or -x, "
                "can help); nothing was written:\n",
                options.codePage, unrepresentable.size() == 1 ? "this name" : "these names");
        for (const std::string& path : unrepresentable)
            fprintf(stderr, "  %s\n", ConsoleText(path.c_str()).c_str());
        return ExitFatal;
    }
    if (!usable) {
        fprintf(stderr, "mrvpack: nothing to pack\n");
        return ExitFatal;
    }
    // An earlier archive under the target name is not packed into the new one.
    SourceItem target;
    std::string ignored;
    bool targetExists = InspectPath(options.output, target, ignored);
    total = 0;
    for (const SourceItem& item : found) {
        if (targetExists && !item.isDirectory && item.device == target.device &&
            item.inode == target.inode && target.inode != 0) {
            warn("skipped " + item.nativePath + ": it is the archive being written");
            continue;
        }
        if (item.size > kMaxEntrySize) {
            warn("skipped " + item.nativePath + ": the format holds files of at most 4 GiB - 1");
            continue;
        }
        total += item.size;
        items.push_back(item);
    }
    return ExitOk;
}

// Names that extracting would make one file of.
void WarnOfCollisions(const std::vector<SourceItem>& items, unsigned codePage,
                      const WarningSink& warn)
{
    for (const NameCollision& pair : FindNameCollisions(items, codePage)) {
        if (pair.sameBytes)
            warn(pair.first->localName + " and " + pair.second->localName +
                 " are the same name in code page " + std::to_string(codePage) +
                 ": extracting one replaces the other");
        else
            warn(pair.first->localName + " and " + pair.second->localName +
                 " differ only in case: on Windows, extracting one replaces the other");
    }
}

void PrintSummary(const PackSummary& summary, size_t stubBytes, const std::string& output)
{
    uint64_t archiveBytes = summary.outputBytes - stubBytes;
    double ratio = summary.inputBytes == 0 ? 0.0
                                           : 100.0 * static_cast<double>(archiveBytes) /
                                                 static_cast<double>(summary.inputBytes);
    printf("%u entries, %s packed into %s (%.1f%%)", summary.entries,
           HumanSize(summary.inputBytes).c_str(), HumanSize(archiveBytes).c_str(), ratio);
    if (summary.volumes.size() > 1)
        printf(" in %u volumes", static_cast<unsigned>(summary.volumes.size()));
    printf(": %s\n", ConsoleText(output.c_str()).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    PackOptions options;
    std::string error;
    if (!ParsePackArguments(argc, argv, options, error))
        return UsageError(error);
    if (options.showHelp) {
        fputs(kPackUsage, stdout);
        return ExitOk;
    }
    if (options.showVersion) {
        printf("mrvpack %s\n", MRV_VERSION_TEXT);
        return ExitOk;
    }
    std::string comment;
    int checked = CheckRequest(options, comment);
    if (checked != ExitOk)
        return checked;
    Bytes stub;
    if (!LoadStub(options, stub))
        return ExitFatal;

    ProgressBar progress(StderrIsTerminal() && !options.quiet);
    unsigned warnings = 0;
    WarningSink warn = [&](const std::string& message) {
        progress.Clear();
        fprintf(stderr, "mrvpack: warning: %s\n", ConsoleText(message.c_str()).c_str());
        ++warnings;
    };
    std::vector<SourceItem> items;
    uint64_t total = 0;
    int collected = CollectItems(options, warn, progress, items, total);
    if (collected != ExitOk)
        return collected;
    WarnOfCollisions(items, options.codePage, warn);

    Packer packer(options, progress, warn);
    PackSummary summary;
    progress.Start(total);
    bool packed = packer.Pack(items, stub, comment, summary);
    progress.Clear();
    if (!packed) {
        fprintf(stderr, "mrvpack: %s\n", ConsoleText(packer.Error().c_str()).c_str());
        fprintf(stderr, "mrvpack: nothing was written to %s\n",
                ConsoleText(options.output.c_str()).c_str());
        return packer.OutOfMemory() ? ExitMemory : ExitFatal;
    }
    if (!options.quiet)
        PrintSummary(summary, stub.size(), options.output);
    return warnings == 0 ? ExitOk : ExitWarning;
}
