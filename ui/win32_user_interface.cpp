#include "ui/win32_user_interface.h"

#include "ui/app.h"
#include "ui/replace_dialog.h"

Win32UserInterface win32UserInterface;

int Win32UserInterface::ShowMessage(WindowHandle owner, const char* text, const char* title, int kind)
{
    UINT icon;
    switch (kind) {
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
    return MessageBoxA(static_cast<HWND>(owner), text, title, MB_OK | MB_SETFOREGROUND | icon);
}

bool Win32UserInterface::AskYesNo(WindowHandle owner, const char* text, const char* title)
{
    return MessageBoxA(static_cast<HWND>(owner), text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool Win32UserInterface::AskOkCancel(WindowHandle owner, const char* text, const char* title)
{
    return MessageBoxA(static_cast<HWND>(owner), text, title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

int Win32UserInterface::AskReplace(WindowHandle owner, const char* existingPath)
{
    ReplaceDialog dialog(existingPath);
    if (dialog.RunModal(kReplaceDialogTemplate, static_cast<HWND>(owner)) == -1) {
        return -1;
    }
    return dialog.choice;
}
