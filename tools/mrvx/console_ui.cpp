#include "tools/mrvx/console_ui.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/console/console_text.h"
#include "tools/mrvx/core_path.h"
#include "tools/mrvx/english_messages.h"
#include "tools/mrvx/refused_link.h"

static void Say(const char* label, const std::string& shown)
{
    fprintf(stderr, "mrvx: %s: %s\n", label, shown.c_str());
}

// "Cannot create" says nothing of the link that was the cause: the system's
// side remembers the one it refused last.
static std::string WithRefusedLink(std::string shown)
{
    std::string link = TakeRefusedLink();
    if (!link.empty())
        shown += " (" + ConsoleText(link.c_str()) +
                 " is a symbolic link: nothing is written through one)";
    return shown;
}

// The core's message in English: its argument shown as any name is (its
// control characters escaped), a core path in its local form, and the
// message's own line breaks as `lineBreak`.
static std::string MessageText(const Message& message, const char* lineBreak)
{
    std::string shown = ConsoleText(LocalPathText(message.text).c_str());
    if (message.stringId == kFinishedText || EnglishFormat(message.stringId) == nullptr)
        return shown;
    return EnglishMessage(message.stringId, shown, message.number, lineBreak);
}

int ConsoleUi::ShowMessage(WindowHandle, const Message& message)
{
    bar.Clear();
    const int kind = message.kind;
    const char* label = kind == KindWarning       ? "warning"
                        : kind == KindInformation ? "note"
                                                  : "error";
    if (kind == KindError || kind == KindFatalError)
        ++errors;
    else if (kind == KindWarning)
        ++warnings;
    else if (kind == KindInformation)
        ++errors; // the reader's notices are "not an archive" and "newer version"
    std::string shown = MessageText(message, " ");
    Say(label, kind == KindError || kind == KindFatalError ? WithRefusedLink(shown) : shown);
    return 1;
}

void ConsoleUi::Error(const std::string& text)
{
    bar.Clear();
    ++errors;
    Say("error", WithRefusedLink(ConsoleText(text.c_str())));
}

void ConsoleUi::Warning(const std::string& text)
{
    bar.Clear();
    ++warnings;
    Say("warning", ConsoleText(text.c_str()));
}

char ConsoleUi::ReadAnswer()
{
    char line[64];
    const bool read = fgets(line, sizeof line, stdin) != nullptr;
    // An answer cut by the end of the input (Ctrl+D) was never ended by the
    // terminal's echo of Enter: the prompt's line is ended here, so that
    // what is said next starts a line of its own.
    if (feof(stdin) && (!read || strchr(line, '\n') == nullptr)) {
        fputc('\n', stderr);
        fflush(stderr);
    }
    if (!read)
        return 0;
    for (char* p = line; *p != '\0'; ++p) {
        if (!isspace(static_cast<unsigned char>(*p)))
            return static_cast<char>(tolower(static_cast<unsigned char>(*p)));
    }
    return '\n';
}

bool ConsoleUi::AskYesNo(WindowHandle, const Message&, int)
{
    if (!options.absolutePaths) {
        bar.Clear();
        fprintf(stderr, "mrvx: note: stored absolute paths are extracted under the "
                        "destination (--absolute keeps them)\n");
    }
    return options.absolutePaths;
}

bool ConsoleUi::AskOkCancel(WindowHandle, const Message& question, int)
{
    bar.Clear();
    if (!interactive) {
        ++errors;
        Say("error", MessageText(question, " "));
        return false;
    }
    fprintf(stderr, "%s\nPress Enter when it is there, or q to stop: ",
            MessageText(question, "\n").c_str());
    fflush(stderr);
    char answer = ReadAnswer();
    if (answer == 0 || answer == 'q') {
        stopped = true;
        return false;
    }
    return true;
}

int ConsoleUi::AskReplace(WindowHandle, const char* existingPath)
{
    switch (options.overwrite) {
    case OverwritePolicy::Always:
        return ReplaceAll;
    case OverwritePolicy::Never:
        return ReplaceNo;
    case OverwritePolicy::Ask:
        break;
    }
    bar.Clear();
    if (!interactive) {
        Warning(LocalPathText(existingPath) +
                " exists and is kept (-y replaces, -n keeps quietly)");
        return ReplaceNo;
    }
    for (;;) {
        fprintf(stderr, "%s exists. Replace it? [y]es, [n]o, [a]ll, [q]uit: ",
                ConsoleText(LocalPathText(existingPath).c_str()).c_str());
        fflush(stderr);
        switch (ReadAnswer()) {
        case 'y':
            return ReplaceYes;
        case 'n':
            return ReplaceNo;
        case 'a':
            return ReplaceAll;
        case 'q':
        case 0:
            stopped = true;
            return ReplaceCancel;
        default:
            break;
        }
    }
}
