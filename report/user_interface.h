// Everything the user sees or answers during an extraction goes through this
// one interface: the Win32 program, the console tool and the tests each
// implement it. Texts arrive finished (formatted, cut to their buffers).
#pragma once

#include "platform/platform.h"

// Message kinds of the reporter.
enum MessageKind {
    KindError = 1,
    KindWarning = 2,
    KindFatalError = 3,
    KindInformation = 4,
};

// Answers of the replace question, in the order of its buttons' meanings.
enum ReplaceChoice {
    ReplaceYes = 0,    // "&Oui"
    ReplaceAll = 1,    // "&Tous"
    ReplaceNo = 2,     // "&Non"
    ReplaceCancel = 3, // "&Annuler"
};

class UserInterface {
public:
    // A modal box with one OK button, brought to the foreground, with the
    // kind's icon (error, warning, information); returns the button's code.
    virtual int ShowMessage(WindowHandle owner, const char* text, const char* title, int kind) = 0;
    // Yes/No with the question icon; true for Yes.
    virtual bool AskYesNo(WindowHandle owner, const char* text, const char* title) = 0;
    // OK/Cancel with the question icon; true for OK.
    virtual bool AskOkCancel(WindowHandle owner, const char* text, const char* title) = 0;
    // The replace dialog for an existing file; returns a ReplaceChoice (or
    // another value when the box could not be shown).
    virtual int AskReplace(WindowHandle owner, const char* existingPath) = 0;

protected:
    ~UserInterface() = default;
};

// The process-wide interface; null means nothing is shown and every question
// gets its negative answer.
void SetUserInterface(UserInterface* ui);
UserInterface* CurrentUserInterface();

// What the extraction shows while it runs: the main dialog's status lines and
// progress bar, and the window that owns the boxes of the run.
enum StatusLine {
    SourceLine = 0, // the file name part of the text: the archive or volume being read
    EntryLine = 1,  // a string of the table formatted with the text: the entry at work
};
enum ProgressChange {
    ProgressRestart = 0,   // start over with `value` steps
    ProgressStep = 1,      // one step
    ProgressUnchanged = 2, // an entry begins: the bar stays until its data starts it over
};

class ProgressDisplay {
public:
    virtual void ShowStatus(StatusLine line, int stringId, const char* text) = 0;
    virtual void ShowProgress(ProgressChange change, uint32_t value) = 0;
    virtual WindowHandle Window() = 0;

protected:
    ~ProgressDisplay() = default;
};
