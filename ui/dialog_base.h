// Binds a dialog template to an object: the platform calls DialogRouterProc,
// which hands every message to the object's HandleMessage.
#pragma once

#include <windows.h>

class DialogBase {
public:
    // Non-zero when the message was handled; the base handles nothing.
    virtual INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Runs the dialog modally, owned by `parent`; the value it ended with,
    // or -1 when it could not be shown.
    INT_PTR RunModal(int templateId, HWND parent);
    // Creates the dialog modeless as a child of `parent`; null on failure.
    HWND CreateModeless(int templateId, HWND parent);

    HWND window = nullptr;

protected:
    // What every dialog of the program does with its close requests: the
    // close box, the system menu's close item and Alt+F4 (WM_SYSCOMMAND with
    // SC_CLOSE) end it with 0; WM_CLOSE destroys it and forgets the window.
    // Non-zero when the message was one of these.
    INT_PTR HandleCloseMessages(UINT message, WPARAM wParam);
};

INT_PTR CALLBACK DialogRouterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
