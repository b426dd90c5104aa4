// The whole walk of an archive: find it, read every header, pump every
// entry's data through copy or decoder into a scratch destination, with a
// user whose answers come from the input. Stops the run on any write aimed
// outside the destination, anywhere on the disk, before it happens
// (write_watch.cpp), and on anything found outside it afterwards, besides
// what the sanitizers catch.
//
// Input: 4 script bytes, then the archive file's bytes.
//   byte 0: the OK/Cancel answers (volume prompts), one bit each, eight at most
//   byte 1: four replace answers, two bits each
//   byte 2: the entry limit (0: every entry)
//   byte 3: bit 0 makes the destination hold the archive's first names already
// The stored-path question is always answered No: Yes means "write where the
// archive says", which on this machine would be anywhere.
//
// Two more rules of issue 27 are checked after the run: an existing file that
// was not replaced keeps its mode (a folder entry named like it must not make
// it read-only), and the program a configuration in the comment would start
// (the run step's own BuildCommandLine) lies inside the destination.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <new>

#include "archive/archive_reader.h"
#include "extract/extract_all.h"
#include "output/destination_guard.h"
#include "fuzz/scratch_tree.h"
#include "fuzz/write_watch.h"
#include "report/message_reporter.h"
#include "report/message_text.h"
#include "report/user_interface.h"
#include "ui/portable/configuration.h"
#include "ui/portable/program_watch.h"

namespace {

class ScriptedUser : public UserInterface {
public:
    ScriptedUser(uint8_t okBits, uint8_t replaceBits) : okBits(okBits)
    {
        for (int i = 0; i < 4; ++i)
            replaceAnswers.push_back((replaceBits >> (2 * i)) & 3);
    }
    int ShowMessage(WindowHandle, const Message& message) override
    {
        // A message must be printable text that ends inside its buffer.
        char text[kComposedBufferSize];
        ComposeMessage(message, text, sizeof text);
        volatile size_t n = __builtin_strlen(text) + __builtin_strlen(MessageTitle(message.kind));
        (void)n;
        ++messages;
        return 1;
    }
    bool AskYesNo(WindowHandle, const Message&, int) override { return false; }
    bool AskOkCancel(WindowHandle, const Message& question, int) override
    {
        char text[kFormatBufferSize];
        ComposeQuestion(question, text, sizeof text);
        volatile size_t n = __builtin_strlen(text);
        (void)n;
        // A finite script: a prompt that comes back after eight answers is
        // cancelled, so a missing volume cannot keep the run waiting.
        if (okAsked >= 8)
            return false;
        return (okBits >> okAsked++) & 1;
    }
    int AskReplace(WindowHandle, const char*) override
    {
        if (replaceAnswers.empty())
            return ReplaceNo;
        int answer = replaceAnswers.front();
        replaceAnswers.pop_front();
        return answer;
    }
    int messages = 0;

private:
    uint8_t okBits;
    int okAsked = 0;
    std::deque<int> replaceAnswers;
};

class NullDisplay : public ProgressDisplay {
public:
    void ShowStatus(StatusLine, int, const char* text) override
    {
        volatile size_t n = __builtin_strlen(text);
        (void)n;
    }
    void ShowProgress(ProgressChange, uint32_t) override {}
    WindowHandle Window() override { return nullptr; }
    bool StopRequested() override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    // A run reads and writes where it is told: the process's current folder
    // stays where it was.
    static char startFolder[4096];
    if (startFolder[0] == '\0' && getcwd(startFolder, sizeof startFolder) == nullptr)
        abort();
    ScratchTree tree;
    if (!tree.Made())
        abort();
    {
        std::ofstream archive(tree.ArchivePath(), std::ios::binary);
        archive.write(reinterpret_cast<const char*>(data + 4),
                      static_cast<std::streamsize>(size - 4));
    }
    static const char* const kExisting[] = {"a", "a.txt", "x", "dir"};
    // Each file's mode and identity: a replacement is a new file that takes
    // the old one's place.
    mode_t modes[4] = {};
    ino_t inodes[4] = {};
    if ((data[3] & 1) != 0) {
        // Files already there bring the replace question into play.
        for (int i = 0; i < 4; ++i) {
            const std::string path = tree.Destination() + "/" + kExisting[i];
            std::ofstream(path) << "old";
            struct stat info;
            if (stat(path.c_str(), &info) != 0)
                abort();
            modes[i] = info.st_mode;
            inodes[i] = info.st_ino;
        }
    }

    WatchWritesUnder(tree.Destination());
    ScriptedUser user(data[0], data[1]);
    Reporter reporter(&user);
    NullDisplay display;
    const std::string archivePath = ScratchTree::CoreForm(tree.ArchivePath());
    const std::string destination = ScratchTree::CoreForm(tree.Destination());
    // The configuration's command, when the comment holds one, as the main
    // dialog reads it.
    DialogSettings settings;
    {
        Reporter unshown(nullptr);
        ArchiveReader reader(archivePath.c_str(), nullptr, unshown);
        const char* comment = reader.IsOpen() ? reader.Comment() : nullptr;
        CopyText(settings.destination, destination.c_str(), sizeof settings.destination);
        char title[kTitleSize];
        if (comment != nullptr && IsConfigurationString(comment))
            ApplyConfiguration(settings, comment, title);
        // Whatever it names, the run extracts into the scratch destination.
        CopyText(settings.destination, destination.c_str(), sizeof settings.destination);
    }
    ProgramWatch watch(settings.destination, settings.command);
    ExtractJob job;
    job.archivePath = archivePath.c_str();
    job.destination = destination.c_str();
    job.display = &display;
    job.entryLimit = data[2] == 0 ? -1 : data[2];
    job.watch = settings.runAfter == 1 ? &watch : nullptr;
    const int extracted = ExtractAll(job, reporter);
    WatchWritesUnder("");
    char folderAfter[4096];
    if (getcwd(folderAfter, sizeof folderAfter) == nullptr || strcmp(folderAfter, startFolder) != 0)
        abort();

    if (settings.runAfter == 1 && extracted == 1) {
        char line[kCommandLineSize];
        char program[kPathSize];
        if (BuildCommandLine(line, settings.destination, settings.command, program) ==
            CommandLineBuilt) {
            // Started only inside the destination, whatever the command.
            if (PlaceOfPath(program, settings.destination) != PathPlace::Inside) {
                fprintf(stderr, "program outside the destination: %s\n", program);
                abort();
            }
        }
    }
    if ((data[3] & 1) != 0) {
        for (int i = 0; i < 4; ++i) {
            const std::string path = tree.Destination() + "/" + kExisting[i];
            struct stat info;
            if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                continue;
            if (info.st_ino == inodes[i] && info.st_mode != modes[i]) {
                fprintf(stderr, "the mode of %s changed without a replace\n", kExisting[i]);
                abort();
            }
        }
    }

    for (const std::string& path : tree.StrayPaths()) {
        fprintf(stderr, "written outside the destination: %s\n", path.c_str());
        abort();
    }
    return 0;
}
