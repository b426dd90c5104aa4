// The boxes and questions of a run, worded with the program's string table
// and shown with the platform's message boxes and the replace dialog.
#pragma once

#include "report/user_interface.h"

class Win32UserInterface : public UserInterface {
public:
    // Not constexpr: the static instance is then zero-filled and built at
    // start-up instead of stored in a writable section of the stub's file.
    Win32UserInterface();
    int ShowMessage(WindowHandle owner, const Message& message) override;
    bool AskYesNo(WindowHandle owner, const Message& question, int titleId) override;
    bool AskOkCancel(WindowHandle owner, const Message& question, int titleId) override;
    int AskReplace(WindowHandle owner, const char* existingPath) override;
};

extern Win32UserInterface win32UserInterface;
