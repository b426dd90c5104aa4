// A user interface that shows nothing and answers every question with its
// default: what a benchmark run needs.
#pragma once

#include <cstdio>

#include "report/message_reporter.h"
#include "report/message_text.h"
#include "report/user_interface.h"

class SilentUi : public UserInterface {
public:
    int ShowMessage(WindowHandle, const Message& message) override
    {
        char text[kComposedBufferSize];
        ComposeMessage(message, text, sizeof text);
        fprintf(stderr, "%s: %s\n", MessageTitle(message.kind), text);
        return 1;
    }
    bool AskYesNo(WindowHandle, const Message&, const char*) override { return false; }
    bool AskOkCancel(WindowHandle, const Message&, const char*) override { return false; }
    int AskReplace(WindowHandle, const char*) override { return ReplaceYes; }
};
