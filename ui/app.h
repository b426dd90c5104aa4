// Process-wide state of the Win32 program, one instance each, used only on
// the GUI thread.
#pragma once

#include <windows.h>

#include "resources/dialog_ids.h"

// Stored by WinMain before anything else; every string, dialog template and
// icon comes from this module.
extern HINSTANCE instanceHandle;
// The main window; the main dialog posts its closing message here.
extern HWND mainWindowHandle;

enum {
    kMainDialogTemplate = IDD_MAIN,
    kReplaceDialogTemplate = IDD_REPLACE,
    kFolderChooserTemplate = IDD_CHOOSER_PANEL,
    kProgramIcon = 102,
    kReplaceIcon = 106,
    // The buffer of the switches box's text.
    kSwitchesTextSize = 512,
};
