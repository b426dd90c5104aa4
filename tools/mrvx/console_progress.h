// The reader's progress display on the console: the entry being extracted
// and one step per 32 KiB block, drawn by the progress bar.
#pragma once

#include "report/user_interface.h"
#include "tools/console/progress_bar.h"

class ConsoleProgress final : public ProgressDisplay {
public:
    explicit ConsoleProgress(ProgressBar& bar) : bar(bar) {}
    void ShowStatus(StatusLine line, int stringId, const char* text) override;
    void ShowProgress(ProgressChange change, uint32_t value) override;
    WindowHandle Window() override { return nullptr; }
    // The console stops a run with Ctrl+C, which ends the process.
    bool StopRequested() override { return false; }

private:
    ProgressBar& bar;
};
