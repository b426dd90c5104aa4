// The main dialog as the run's display. The extraction runs on the window's
// own thread, inside the "Extraire" command: painting the status line for
// every file and stepping the bar for every block cost more than the
// extraction itself under Wine, and a window whose messages wait longer than
// five seconds is marked as not responding. So the run's requests are kept,
// shown at most every kRefreshInterval milliseconds, and the window's
// messages are dispatched at those moments; a close request among them asks
// whether to stop.
#include "ui/main_dialog.h"

#include <commctrl.h>

#include "platform/platform.h"
#include "report/message_text.h"
#include "ui/app.h"
#include "ui/scripted_run.h"
#include "report/string_ids.h"

void MainDialog::ShowStatus(StatusLine line, int stringId, const char* text)
{
    if (line == SourceLine) {
        // A volume's name: rare, and shown before the box that asks for it.
        char name[kPathSize];
        CopyText(name, FindFileNamePart(text), sizeof name);
        SetDlgItemTextA(window, kSourceLine, name);
    } else if (line == EntryLine) {
        statusStringId = stringId;
        CopyText(statusText, text, sizeof statusText);
        statusPending = true;
        Refresh(!running);
    }
}

void MainDialog::ShowProgress(ProgressChange change, uint32_t value)
{
    if (change == ProgressRestart) {
        progressRange = value;
        stepsPending = 0;
        rangePending = true;
    } else if (change == ProgressStep) {
        ++stepsPending;
    } else {
        return;
    }
    Refresh(!running);
}

void MainDialog::Refresh(bool now)
{
    const DWORD tick = GetTickCount();
    if (!now && tick - lastRefresh < kRefreshInterval) {
        return;
    }
    lastRefresh = tick;
    ShowPending();
    if (running) {
        DispatchPending();
    }
}

void MainDialog::ShowPending()
{
    if (statusPending) {
        statusPending = false;
        char format[kFormatSize];
        char composed[kFormatSize + kPathSize];
        PlatformLoadString(statusStringId, format, sizeof format);
        SlashesToBackslashes(statusText);
        FormatWithText(composed, sizeof composed, format, statusText);
        SetDlgItemTextA(window, kStatusLine, composed);
    }
    const HWND bar = GetDlgItem(window, kProgressBar);
    if (rangePending) {
        rangePending = false;
        // The bar's range is 16 bits wide.
        SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, progressRange & 0xFFFF));
        SendMessageA(bar, PBM_SETPOS, 0, 0);
    }
    if (stepsPending != 0) {
        // All the steps since the last refresh in one.
        SendMessageA(bar, PBM_SETSTEP, stepsPending, 0);
        SendMessageA(bar, PBM_STEPIT, 0, 0);
        stepsPending = 0;
    }
}

void MainDialog::DispatchPending()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Something ends the program: the run stops, and the main loop
            // gets the message back once it is over.
            PostQuitMessage(static_cast<int>(message.wParam));
            stopRequested = true;
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool MainDialog::AskToStop()
{
    if (!running) {
        return false;
    }
    // The box's own loop dispatches messages too: a second request while it
    // is shown, or once the answer is given, asks nothing more.
    if (!askingToStop && !stopRequested) {
        askingToStop = true;
        ShowPending();
        static const Message question = {0, IdStopQuestion, "", 0};
        stopRequested = RunUserInterface()->AskYesNo(window, question, IdBoxTitle);
        askingToStop = false;
    }
    return true;
}
