// The configuration string an archive comment may carry: split, applied and
// turned into a command line. Beyond the sanitizers: every setting ends
// inside its buffer and no split field holds a separator.
//
// Input: byte 0 the code page (bit 0) and the field count asked of the
// splitter (bits 1-4); the rest is the comment.
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"
#include "ui/portable/configuration.h"

namespace {

void CheckEnds(const char* text, size_t size, const char* what)
{
    if (strnlen(text, size) >= size) {
        fprintf(stderr, "%s does not end inside its %zu bytes\n", what, size);
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PosixUseSingleByteCodePage();
    if ((data[0] & 1) != 0) {
        PosixAddLeadByteRange(0x81, 0x9F);
        PosixAddLeadByteRange(0xE0, 0xFC);
    }
    const int maxFields = (data[0] >> 1) & 15;
    std::vector<char> comment(data + 1, data + size);
    comment.push_back('\0');

    const char* cursor = comment.data();
    const char* const end = comment.data() + comment.size() - 1;
    ConfigurationField field;
    for (int count = 0; count < maxFields && NextConfigurationField(&cursor, &field); ++count) {
        if (field.length == 0 || field.length > kPathSize - 1 || field.start < comment.data() ||
            field.start + field.length > end || cursor > end || cursor < field.start + field.length)
            abort();
        // Character by character: a trail byte may have the separator's
        // value. The cut ends on a character boundary.
        const char* p = field.start;
        while (p < field.start + field.length) {
            if (*p == '|')
                abort();
            p = PlatformCharNext(p);
        }
        if (p != field.start + field.length)
            abort();
    }

    if (!IsConfigurationString(comment.data()))
        return 0;
    DialogSettings settings;
    strcpy(settings.destination, "C:\\Program Folder");
    char title[kTitleSize] = "MARVOK";
    ApplyConfiguration(settings, comment.data(), title);
    CheckEnds(settings.sourcePath, sizeof settings.sourcePath, "sourcePath");
    CheckEnds(settings.destination, sizeof settings.destination, "destination");
    CheckEnds(settings.command, sizeof settings.command, "command");
    CheckEnds(settings.question, sizeof settings.question, "question");
    CheckEnds(settings.aboutText, sizeof settings.aboutText, "aboutText");
    CheckEnds(title, sizeof title, "title");
    char shown[kAboutBoxTextSize];
    AboutBoxText(settings.aboutText, shown, sizeof shown);
    CheckEnds(shown, sizeof shown, "about box text");

    char commandLine[kCommandLineSize];
    BuildCommandLine(commandLine, settings.destination, settings.command);
    CheckEnds(commandLine, sizeof commandLine, "command line");
    return 0;
}
