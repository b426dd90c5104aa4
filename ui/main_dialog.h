// The main dialog (template 103): source and destination lines, progress bar,
// status line and the extract, folder and about buttons. The one instance is
// static and lives for the whole process.
#pragma once

#include "extract/extract_all.h"
#include "report/user_interface.h"
#include "resources/dialog_ids.h"
#include "ui/dialog_base.h"
#include "ui/portable/configuration.h"

enum MainDialogControl {
    kSourceLine = IDC_SOURCE_LINE,
    kStatusLine = IDC_STATUS_LINE,
    kProgressBar = IDC_PROGRESS_BAR,
    kDestinationLine = IDC_DESTINATION_LINE,
    kChooseFolderButton = IDC_CHOOSE_FOLDER,
    kExtractButton = IDC_EXTRACT,
    kAboutButton = IDC_ABOUT,
    kHiddenCancelButton = IDC_HIDDEN_CANCEL,
};

class MainDialog : public DialogBase, public DialogSettings, public ProgressDisplay {
public:
    // Not constexpr: the one static instance is then built by a static
    // constructor in zero-filled memory rather than stored, 1.5 KB of zeros
    // and two table pointers, in the file.
    MainDialog();

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // During a run the status line and the progress bar are brought up to
    // date at most every kRefreshInterval milliseconds, and the window's
    // messages are dispatched then (ui/run_display.cpp).
    void ShowStatus(StatusLine line, int stringId, const char* text) override;
    void ShowProgress(ProgressChange change, uint32_t value) override;
    WindowHandle Window() override { return window; }
    bool StopRequested() override { return stopRequested; }

    // Shows what the run has asked for and not yet shown: before a box
    // covers the dialog, and at the end of the run.
    void ShowPending();
    // A request to close the window: while the extraction runs, it asks
    // whether to stop and returns true; otherwise false, and the request
    // takes its usual course.
    bool AskToStop();

private:
    INT_PTR Initialize();
    void ApplyArchiveConfiguration(uint32_t codePage, const char* comment, uint32_t length,
                                   char* title);
    void Extract();
    // Installer mode, unless /D= names the folder.
    bool UsesPrivateFolder() const;
    void ChooseFolder();
    void Refresh(bool now);
    void DispatchPending();

    enum {
        kRefreshInterval = 50,
        // A format of the string table, 127 characters at most.
        kFormatSize = 128,
    };

    // The one run's request, a member rather than a local: a local's
    // initial image would cost the stub a writable section of its file.
    ExtractJob job;
    bool running = false;
    bool stopRequested = false;
    bool askingToStop = false;
    DWORD lastRefresh = 0;
    // What the run last asked to show, waiting for the next refresh.
    bool statusPending = false;
    int statusStringId = 0;
    char statusText[kPathSize] = {};
    bool rangePending = false;
    uint32_t progressRange = 0;
    uint32_t stepsPending = 0;
};

extern MainDialog mainDialog;

class ProgramWatch;

// The run step after a successful extraction: asks the configured question
// unless in automatic mode, then starts the command in the destination folder.
// A program outside the destination, or one the archive holds that this run
// did not write (`watch`), is not started: a warning says why.
void RunAfterExtraction(MainDialog& dialog, const ProgramWatch& watch);
