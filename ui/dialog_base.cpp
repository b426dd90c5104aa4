/*
 * Binds a dialog object to its window: RunModal and CreateModeless pass the object as the creation
 * parameter, DialogRouterProc stores it in the window's DWLP_USER slot at WM_INITDIALOG and
 * forwards that and each later message to the virtual HandleMessage.
 */
#include "ui/dialog_base.h"

#include "ui/app.h"

INT_PTR DialogBase::HandleMessage(UINT, WPARAM, LPARAM)
{
    return 0;
}

INT_PTR DialogBase::RunModal(int templateId, HWND parent)
{
    return DialogBoxParamA(instanceHandle, MAKEINTRESOURCEA(templateId), parent, DialogRouterProc,
                           reinterpret_cast<LPARAM>(this));
}

HWND DialogBase::CreateModeless(int templateId, HWND parent)
{
    return CreateDialogParamA(instanceHandle, MAKEINTRESOURCEA(templateId), parent,
                              DialogRouterProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK DialogRouterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogBase* dialog = reinterpret_cast<DialogBase*>(GetWindowLongPtrA(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<DialogBase*>(lParam);
        // Set before HandleMessage sees WM_INITDIALOG, so the subclass's initialization can
        // already use window.
        dialog->window = window;
        SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
    } else if (dialog == nullptr) {
        // Messages such as WM_SETFONT come before WM_INITDIALOG.
        return 0;
    }
    return dialog->HandleMessage(message, wParam, lParam);
}

INT_PTR DialogBase::HandleCloseMessages(UINT message, WPARAM wParam)
{
    // The system uses the low four bits of wParam, so SC_CLOSE is compared after masking them.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        EndDialog(window, 0);
        return 1;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(window);
        window = nullptr;
        return 1;
    }
    return 0;
}
