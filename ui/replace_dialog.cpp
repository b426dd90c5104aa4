/*
 * Asks whether one existing file should be replaced. The constructor keeps the file's path, and
 * WM_INITDIALOG puts that path into the loaded question text. Each button or close request stores
 * a ReplaceChoice in `choice` before the dialog ends, so the caller reads `choice` once the modal
 * run returns.
 */
#include "resources/dialog_ids.h"
#include "ui/replace_dialog.h"

#include "report/user_interface.h"
#include "platform/platform.h"
#include "ui/app.h"
#include "report/message_text.h"
#include "report/string_ids.h"

namespace {

enum {
    kYesButton = IDC_REPLACE_YES,
    kNoButton = IDC_REPLACE_NO,
    kAllButton = IDC_REPLACE_ALL,
    kCancelButton = IDCANCEL,
    kMessageText = IDC_REPLACE_TEXT,
    // The size of both the loaded format buffer and the composed question buffer.
    kMessageSize = 512,
};

} // namespace

ReplaceDialog::ReplaceDialog(const char* existingPath)
{
    CopyText(fileName, existingPath, sizeof fileName);
}

INT_PTR ReplaceDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        SetForegroundWindow(window);
        char format[kMessageSize];
        char text[kMessageSize];
        PlatformLoadString(IdReplaceQuestion, format, sizeof format);
        FormatWithText(text, sizeof text, format, fileName);
        SetDlgItemTextA(window, kMessageText, text);
        return 1;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kYesButton:
            choice = ReplaceYes;
            EndDialog(window, 1);
            return 1;
        case kAllButton:
            choice = ReplaceAll;
            EndDialog(window, 1);
            return 1;
        case kNoButton:
            choice = ReplaceNo;
            EndDialog(window, 1);
            return 1;
        case kCancelButton:
            choice = ReplaceCancel;
            // Cancel ends with 0 and the three answers end with 1, but `choice` carries the answer
            // either way.
            EndDialog(window, 0);
            return 1;
        default:
            // Other command ids return 0 so that the dialog manager's default handling runs.
            return 0;
        }
    case WM_SYSCOMMAND:
    case WM_CLOSE:
        // Closing the box (its close button, Alt+F4, WM_CLOSE) answers
        // "&Annuler", as Escape does: a user who dismisses the question
        // expects nothing to change.
        if (message == WM_CLOSE || (wParam & 0xFFF0) == SC_CLOSE) {
            choice = ReplaceCancel;
        }
        return HandleCloseMessages(message, wParam);
    default:
        return 0;
    }
}
