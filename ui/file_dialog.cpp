/*
 * Builds an OPENFILENAMEA record around the caller's buffers; FolderChooser::Choose adds the
 * flags, the template, the hook and the object pointer in lCustData, then calls GetOpenFileNameA
 * from comdlg32 loaded at run time. HookRouterProc takes the object from lCustData at
 * WM_INITDIALOG, keeps it in the hook window's DWLP_USER slot and forwards messages to
 * HandleHookMessage. The folder chooser's hook hides the file controls, relabels OK, mirrors the
 * displayed folder into its path line and, on confirmation, copies that line into resultFolder.
 */
#include "resources/dialog_ids.h"
#include "ui/file_dialog.h"

#include <cstring>

#include "platform/platform.h"
#include "ui/app.h"
#include "ui/system_libraries.h"

namespace {

enum {
    kPathLine = IDC_CHOOSER_PATH,
    kOkText = 81,
    kTextSize = 128,
};

// The standard controls a folder browser has no use for: file-name box,
// read-only box, file-type label and list, file-name label.
const int hiddenControls[] = {edt1, chx1, stc2, cmb1, stc3};

typedef BOOL(WINAPI* GetOpenFileNameFunction)(OPENFILENAMEA*);

} // namespace

FileDialog::FileDialog(HWND owner, const char* filter, char* fileName, DWORD fileNameSize,
                       const char* title)
{
    memset(&record, 0, sizeof record);
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record.hwndOwner = owner;
    record.hInstance = instanceHandle;
    record.lpstrFilter = filter;
    record.lpstrFile = fileName;
    record.nMaxFile = fileNameSize;
    record.lpstrTitle = title;
}

UINT_PTR FileDialog::HandleHookMessage(UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? 1 : 0;
}

UINT_PTR CALLBACK HookRouterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    FileDialog* dialog = reinterpret_cast<FileDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    if (message == WM_INITDIALOG) {
        // For a hook, WM_INITDIALOG's lParam is the record passed to GetOpenFileNameA, whose
        // lCustData Choose set to the object.
        dialog = reinterpret_cast<FileDialog*>(reinterpret_cast<OPENFILENAMEA*>(lParam)->lCustData);
        dialog->hookWindow = window;
        SetWindowLongPtrA(window, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
    } else if (dialog == nullptr) {
        return 0;
    }
    return dialog->HandleHookMessage(message, wParam, lParam);
}

BOOL FolderChooser::Choose()
{
    record.lCustData = reinterpret_cast<LPARAM>(this);
    // OFN_ENABLETEMPLATE adds the template's panel, whose path line shows the folder;
    // OFN_ENABLEHOOK sends that panel's messages to HookRouterProc.
    record.Flags = OFN_EXPLORER | OFN_NOTESTFILECREATE | OFN_PATHMUSTEXIST | OFN_NOVALIDATE |
                   OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    record.lpfnHook = HookRouterProc;
    record.lpTemplateName = MAKEINTRESOURCEA(kFolderChooserTemplate);
    // Loaded late and from the system folder (ui/system_libraries.cpp).
    HMODULE library = LoadSystemLibrary("comdlg32.dll");
    FARPROC found = library != nullptr ? GetProcAddress(library, "GetOpenFileNameA") : nullptr;
    if (found == nullptr) {
        return FALSE;
    }
    // Non-zero only when the user confirmed; by then CDN_FILEOK has filled resultFolder.
    return reinterpret_cast<GetOpenFileNameFunction>(reinterpret_cast<void*>(found))(&record);
}

void FolderChooser::ShowDisplayedFolder()
{
    char folder[kPathSize];
    const LRESULT needed = SendMessageA(GetParent(hookWindow), CDM_GETFOLDERPATH, sizeof folder,
                                        reinterpret_cast<LPARAM>(folder));
    // A failure replies with a negative size, which as unsigned never fits.
    if (static_cast<ULONG_PTR>(needed) <= sizeof folder) {
        SetDlgItemTextA(hookWindow, kPathLine, folder);
    }
}

UINT_PTR FolderChooser::HandleHookMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // With OFN_EXPLORER the hook window is a child of the platform's dialog, so the CDM_
        // messages go to its parent.
        HWND platformDialog = GetParent(hookWindow);
        for (int control : hiddenControls) {
            SendMessageA(platformDialog, CDM_HIDECONTROL, control, 0);
        }
        char okText[kTextSize];
        PlatformLoadString(kOkText, okText, sizeof okText);
        SendMessageA(platformDialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>(okText));
        return 1;
    }
    if (message == WM_NOTIFY) {
        switch (reinterpret_cast<OFNOTIFYA*>(lParam)->hdr.code) {
        // Both keep the path line in step with the folder on display, so it already holds that
        // folder when OK is pressed.
        case CDN_SELCHANGE:
        case CDN_FOLDERCHANGE:
            ShowDisplayedFolder();
            break;
        case CDN_FILEOK:
            // The result is the folder on display, not the file name that the
            // hidden box still holds.
            GetDlgItemTextA(hookWindow, kPathLine, resultFolder, sizeof resultFolder);
            break;
        default:
            break;
        }
    }
    return 0;
}
