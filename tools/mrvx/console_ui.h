// The console's side of an extraction: the reader's messages on stderr,
// its questions answered by the options or, on a terminal, by the user.
// Counts what went wrong, for the exit code.
#pragma once

#include "report/user_interface.h"
#include "tools/console/progress_bar.h"
#include "tools/mrvx/extract_options.h"

class ConsoleUi final : public UserInterface {
public:
    ConsoleUi(ProgressBar& bar, const ExtractOptions& options, bool interactive)
        : bar(bar), options(options), interactive(interactive)
    {
    }

    // The core's messages arrive as a string id and its arguments.
    int ShowMessage(WindowHandle owner, const Message& message) override;
    // Only the stored-path question is asked this way.
    bool AskYesNo(WindowHandle owner, const Message& question, int titleId) override;
    // Only the prompt for a missing volume is asked this way.
    bool AskOkCancel(WindowHandle owner, const Message& question, int titleId) override;
    int AskReplace(WindowHandle owner, const char* existingPath) override;

    // Messages from the tool itself, counted the same way.
    void Error(const std::string& text);
    void Warning(const std::string& text);

    unsigned errors = 0;
    unsigned warnings = 0;
    bool stopped = false;

private:
    // One line from the terminal, lower-cased first letter; 0 at its end.
    char ReadAnswer();

    ProgressBar& bar;
    const ExtractOptions& options;
    bool interactive;
};
