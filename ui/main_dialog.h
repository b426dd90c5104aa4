// The main dialog (template 103): source and destination lines, progress bar,
// status line and the extract, folder and about buttons. The one instance is
// static and lives for the whole process.
#pragma once

#include "report/user_interface.h"
#include "ui/dialog_base.h"
#include "ui/portable/configuration.h"

class MainDialog : public DialogBase, public DialogSettings, public ProgressDisplay {
public:
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void ShowStatus(StatusLine line, int stringId, const char* text) override;
    void ShowProgress(ProgressChange change, uint32_t value) override;
    WindowHandle Window() override { return window; }

private:
    INT_PTR Initialize();
    void Extract();
    void ChooseFolder();
};

extern MainDialog mainDialog;

// The run step after a successful extraction: asks the configured question
// unless in automatic mode, then starts the command in the destination folder.
void RunAfterExtraction(MainDialog& dialog);
// Starts a program without waiting; on failure shows "Open File Error".
bool StartProgram(const char* commandLine, const char* workingFolder);
