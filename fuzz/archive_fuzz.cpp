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
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <new>

#include "extract/extract_all.h"
#include "fuzz/scratch_tree.h"
#include "fuzz/write_watch.h"
#include "report/message_reporter.h"
#include "report/message_text.h"
#include "report/user_interface.h"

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
    bool AskYesNo(WindowHandle, const Message&, const char*) override { return false; }
    bool AskOkCancel(WindowHandle, const Message& question, const char*) override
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
    // The reader leaves the process in the archive's folder, which goes away
    // with the scratch tree.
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
    if ((data[3] & 1) != 0) {
        // Files already there bring the replace question into play.
        for (const char* name : {"a", "a.txt", "x", "dir"})
            std::ofstream(tree.Destination() + "/" + name) << "old";
    }

    WatchWritesUnder(tree.Destination());
    ScriptedUser user(data[0], data[1]);
    Reporter reporter(&user);
    NullDisplay display;
    const std::string archivePath = ScratchTree::CoreForm(tree.ArchivePath());
    const std::string destination = ScratchTree::CoreForm(tree.Destination());
    ExtractJob job;
    job.archivePath = archivePath.c_str();
    job.destination = destination.c_str();
    job.display = &display;
    job.entryLimit = data[2] == 0 ? -1 : data[2];
    ExtractAll(job, reporter);
    WatchWritesUnder("");
    if (chdir(startFolder) != 0)
        abort();

    for (const std::string& path : tree.StrayPaths()) {
        fprintf(stderr, "written outside the destination: %s\n", path.c_str());
        abort();
    }
    return 0;
}
