#include "ui/win32_user_interface.h"

#include "report/message_reporter.h"
#include "report/message_text.h"
#include "ui/app.h"
#include "ui/main_dialog.h"
#include "ui/replace_dialog.h"

Win32UserInterface::Win32UserInterface() {}

Win32UserInterface win32UserInterface;

// Every box of a run covers the dialog: what the run has asked to show is
// shown first, so that the box is read beside the entry it is about.
int Win32UserInterface::ShowMessage(WindowHandle owner, const Message& message)
{
    mainDialog.ShowPending();
    UINT icon;
    switch (message.kind) {
    case KindError:
    case KindFatalError:
        icon = MB_ICONERROR;
        break;
    case KindWarning:
        icon = MB_ICONWARNING;
        break;
    case KindInformation:
        icon = MB_ICONINFORMATION;
        break;
    default:
        return 0;
    }
    char text[kComposedBufferSize];
    ComposeMessage(message, text, sizeof text);
    return MessageBoxA(static_cast<HWND>(owner), text, MessageTitle(message.kind),
                       MB_OK | MB_SETFOREGROUND | icon);
}

// A question box: the question composed, the title from the table.
static int Ask(WindowHandle owner, const Message& question, int titleId, UINT buttons)
{
    mainDialog.ShowPending();
    char text[kFormatBufferSize];
    ComposeQuestion(question, text, sizeof text);
    char title[kTitleBufferSize];
    PlatformLoadString(titleId, title, sizeof title);
    return MessageBoxA(static_cast<HWND>(owner), text, title, buttons | MB_ICONQUESTION);
}

bool Win32UserInterface::AskYesNo(WindowHandle owner, const Message& question, int titleId)
{
    return Ask(owner, question, titleId, MB_YESNO) == IDYES;
}

bool Win32UserInterface::AskOkCancel(WindowHandle owner, const Message& question, int titleId)
{
    return Ask(owner, question, titleId, MB_OKCANCEL) == IDOK;
}

int Win32UserInterface::AskReplace(WindowHandle owner, const char* existingPath)
{
    mainDialog.ShowPending();
    ReplaceDialog dialog(existingPath);
    // A box closed by WM_CLOSE is destroyed rather than ended: its answer,
    // "&Annuler", stands whatever the modal loop returns then.
    if (dialog.RunModal(kReplaceDialogTemplate, static_cast<HWND>(owner)) == -1 &&
        dialog.choice != ReplaceCancel) {
        return -1;
    }
    return dialog.choice;
}
