// The one way a run shows an error, warning or notice and asks its
// questions: each run has its own reporter, which passes the messages on to
// the run's user interface and counts them, so that the run (and the
// program's exit code) can tell how it went.
#pragma once

#include "platform/platform.h"
#include "report/user_interface.h"

enum {
    kFormatBufferSize = 256,   // a format from the string table, 255 characters at most
    kComposedBufferSize = 512, // a composed message, 511 characters at most
    kTitleBufferSize = 32,     // a box's title from the string table
};

// "Error", "Warning", "Fatal Error", "Information"; null for any other kind.
const char* MessageTitle(int kind);

// The messages of one run, by kind. The refusals of unsafe names (228, 230,
// 234, 235) are counted apart: those entries are left out on purpose.
struct ReportCounts {
    unsigned errors = 0;
    unsigned warnings = 0;
    unsigned fatalErrors = 0;
    unsigned notices = 0;
    unsigned refusedNames = 0;
};

class Reporter {
public:
    // Without a user interface nothing is shown, every message is still
    // counted and every question gets its negative answer.
    explicit Reporter(UserInterface* ui) : ui(ui) {}
    Reporter(const Reporter&) = delete;
    Reporter& operator=(const Reporter&) = delete;

    // Shows nothing and returns 0 when the kind is not one of the four.
    // Otherwise counts the message and returns the box's result (0 when
    // there is no interface).
    int Report(WindowHandle owner, int kind, int stringId, const char* text, int32_t number = 0);

    // `titleId`: the string of the box's title.
    bool AskYesNo(WindowHandle owner, int stringId, int titleId);
    bool AskOkCancel(WindowHandle owner, int stringId, const char* text, int32_t number,
                     int titleId);
    // ReplaceNo without an interface: an existing file is left alone.
    int AskReplace(WindowHandle owner, const char* existingPath);

    const ReportCounts& Counts() const { return counts; }
    // The errors, warnings and notices so far, the refused names left out:
    // whatever reported a failure during a run makes the run fail.
    unsigned Failures() const
    {
        return counts.errors + counts.warnings + counts.fatalErrors + counts.notices;
    }

private:
    UserInterface* ui;
    ReportCounts counts;
};
