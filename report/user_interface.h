// Everything the user sees or answers during a run goes through this one
// interface: the Win32 program, the console tool and the tests each
// implement it, and each run is handed the one it reports to. Messages
// arrive as the core knows them, a string id with its arguments: each
// implementation words them (the program with its French string table).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Message kinds of the reporter.
enum MessageKind {
    KindError = 1,
    KindWarning = 2,
    KindFatalError = 3,
    KindInformation = 4,
};

// The string id of a message whose text is the whole message.
enum { kFinishedText = -1 };

// One message or question: which string of the table, and what goes into it.
struct Message {
    int kind;         // a MessageKind; 0 for a question
    int stringId;     // a StringId (report/string_ids.h), or kFinishedText
    const char* text; // what the string's %s stands for, or the whole text; never null
    int32_t number;   // what its %i stands for (the volume prompt's number), else 0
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
    // kind's title and icon (error, warning, information); returns the
    // button's code. Only the four kinds arrive here.
    virtual int ShowMessage(WindowHandle owner, const Message& message) = 0;
    // Yes/No with the question icon, titled with string `titleId`; true for Yes.
    virtual bool AskYesNo(WindowHandle owner, const Message& question, int titleId) = 0;
    // OK/Cancel with the question icon, titled likewise; true for OK.
    virtual bool AskOkCancel(WindowHandle owner, const Message& question, int titleId) = 0;
    // The replace dialog for an existing file; returns a ReplaceChoice (or
    // another value when the box could not be shown).
    virtual int AskReplace(WindowHandle owner, const char* existingPath) = 0;

protected:
    ~UserInterface() = default;
};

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
    // True once the user has asked to stop. Asked after every block of data
    // delivered and after every entry: the run then ends there and fails,
    // the file being written treated like one whose writing failed.
    virtual bool StopRequested() = 0;

protected:
    ~ProgressDisplay() = default;
};
