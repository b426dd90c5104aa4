/*
 * Holds the run's switches and outcome and routes the run's boxes. RunUserInterface picks the
 * scripted interface whenever switches are present. That interface answers without boxes under /S,
 * replaces everything under /Y, and otherwise passes each box to the Win32 interface.
 */
#include "ui/scripted_run.h"

#include <windows.h>

#include "ui/win32_user_interface.h"

CommandLineSwitches commandSwitches;
RunOutcome runOutcome;

ScriptedUserInterface::ScriptedUserInterface() {}

namespace {

ScriptedUserInterface scriptedUserInterface;

} // namespace

UserInterface* RunUserInterface()
{
    if (commandSwitches.present) {
        return &scriptedUserInterface;
    }
    return &win32UserInterface;
}

int ScriptedUserInterface::ShowMessage(WindowHandle owner, const Message& message)
{
    if (commandSwitches.silent) {
        return IDOK;
    }
    return win32UserInterface.ShowMessage(owner, message);
}

bool ScriptedUserInterface::AskYesNo(WindowHandle owner, const Message& question, int title)
{
    // Under /S every yes/no question is answered no, and the && skips the box.
    return !commandSwitches.silent && win32UserInterface.AskYesNo(owner, question, title);
}

bool ScriptedUserInterface::AskOkCancel(WindowHandle owner, const Message& question,
                                        int title)
{
    return !commandSwitches.silent && win32UserInterface.AskOkCancel(owner, question, title);
}

int ScriptedUserInterface::AskReplace(WindowHandle owner, const char* existingPath)
{
    // /Y is checked before /S, so replacing wins when both are given, and nothing counts as kept.
    if (commandSwitches.replaceExisting) {
        return ReplaceAll;
    }
    const int choice =
        commandSwitches.silent ? ReplaceNo : win32UserInterface.AskReplace(owner, existingPath);
    // Only a No answer counts as a kept file.
    if (choice == ReplaceNo) {
        ++runOutcome.keptFiles;
    }
    return choice;
}
