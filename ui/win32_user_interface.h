// The boxes and questions of an extraction, shown with the platform's
// message boxes and the replace dialog.
#pragma once

#include "report/user_interface.h"

class Win32UserInterface : public UserInterface {
public:
    int ShowMessage(WindowHandle owner, const char* text, const char* title, int kind) override;
    bool AskYesNo(WindowHandle owner, const char* text, const char* title) override;
    bool AskOkCancel(WindowHandle owner, const char* text, const char* title) override;
    int AskReplace(WindowHandle owner, const char* existingPath) override;
};

extern Win32UserInterface win32UserInterface;
