// A user interface that shows nothing and answers every question with its
// default: what a benchmark run needs.
#pragma once

#include <cstdio>

#include "report/user_interface.h"

class SilentUi : public UserInterface {
public:
    int ShowMessage(WindowHandle, const char* text, const char* title, int) override
    {
        fprintf(stderr, "%s: %s\n", title, text);
        return 1;
    }
    bool AskYesNo(WindowHandle, const char*, const char*) override { return false; }
    bool AskOkCancel(WindowHandle, const char*, const char*) override { return false; }
    int AskReplace(WindowHandle, const char*) override { return ReplaceYes; }
};
