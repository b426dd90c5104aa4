// A run started with switches (ui/portable/command_line.h): what they asked
// for, what the run came to, and the interface that answers the run's boxes
// and questions for a script.
#pragma once

#include "report/user_interface.h"
#include "ui/portable/command_line.h"

// Read once by WinMain; empty (nothing present) without switches.
extern CommandLineSwitches commandSwitches;
// Filled as the run goes; WinMain turns it into the exit code.
extern RunOutcome runOutcome;

// Stands in for the plain Win32 interface when switches are present:
// replaces without asking under /Y, counts the files kept, and under /S
// shows nothing and gives every question the answer that does nothing the
// user did not ask for (keep the file, not the stored path, no volume).
class ScriptedUserInterface : public UserInterface {
public:
    // Not constexpr, as Win32UserInterface's.
    ScriptedUserInterface();
    int ShowMessage(WindowHandle owner, const Message& message) override;
    bool AskYesNo(WindowHandle owner, const Message& question, int titleId) override;
    bool AskOkCancel(WindowHandle owner, const Message& question, int titleId) override;
    int AskReplace(WindowHandle owner, const char* existingPath) override;
};

// The interface a run reports to: the scripted one with switches, else the
// plain one.
UserInterface* RunUserInterface();

// The box that lists the switches (/?, or a line it does not understand).
void ShowSwitchesBox();
