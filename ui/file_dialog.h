// The platform's open-file dialog bound to an object through its hook, the
// way DialogBase binds dialogs; FolderChooser turns it into a folder browser.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "pathutil/pathutil.h"

class FileDialog {
public:
    FileDialog(HWND owner, const char* filter, char* fileName, DWORD fileNameSize,
               const char* title);
    // The hook's result: 1 for WM_INITDIALOG, 0 otherwise in the base.
    virtual UINT_PTR HandleHookMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The first, smallest form of the record, which every version of the
    // common dialogs accepts.
    OPENFILENAMEA record;
    HWND hookWindow = nullptr;
};

UINT_PTR CALLBACK HookRouterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class FolderChooser : public FileDialog {
public:
    using FileDialog::FileDialog;
    UINT_PTR HandleHookMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Non-zero when the user confirmed; the folder is then in resultFolder.
    BOOL Choose();

    char resultFolder[kPathSize] = {};

private:
    void ShowDisplayedFolder();
};
