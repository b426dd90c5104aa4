#include <cstring>

#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"
#include "ui/portable/program_watch.h"
#include "ui/app.h"
#include "ui/main_dialog.h"
#include "ui/scripted_run.h"
#include "ui/system_libraries.h"

namespace {

// The configured command line and what followed "--": the most that the
// system's process start takes here.
enum { kStartLineSize = 4 * kPathSize };

// A script learns it from the exit code instead of a box.
void ShowOpenFileError(uint32_t errorCode)
{
    runOutcome.programFailed = true;
    if (!commandSwitches.silent) {
        MessageBoxA(GetDesktopWindow(), OpenFileErrorText(errorCode), "Open File Error",
                    MB_OK | MB_SETFOREGROUND);
    }
}

// A program that is not started for the archive's sake: a warning box (none
// under /S) and, with switches, exit code 1.
void RefuseProgram(MainDialog& dialog, int stringId, const char* program)
{
    runOutcome.programFailed = true;
    Reporter reporter(RunUserInterface());
    reporter.Report(dialog.window, KindWarning, stringId, program);
}

} // namespace

void RunAfterExtraction(MainDialog& dialog, const ProgramWatch& watch)
{
    // What would start is settled before anyone is asked: the program's path
    // as the extraction places names, inside the destination only, and a
    // copy this run wrote when the archive holds one.
    char commandLine[kCommandLineSize];
    char program[kPathSize];
    const CommandLineResult built =
        BuildCommandLine(commandLine, dialog.destination, dialog.command, program);
    const int refusal =
        built == CommandProgramOutside ? IdProgramOutside
        : built == CommandLineBuilt && watch.StateOf(program) == ProgramWatch::NotWritten
            ? IdProgramNotWritten
            : 0;
    if (refusal != 0) {
        RefuseProgram(dialog, refusal, program);
        return;
    }
    char title[kTitleBufferSize];
    PlatformLoadString(IdQuestionTitle, title, sizeof title);
    if (dialog.automatic != 1 && MessageBoxA(dialog.window, dialog.question, title,
                                             MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    if (built != CommandLineBuilt) {
        // Too long to start as it stands: nothing is started.
        ShowOpenFileError(0);
        return;
    }
    // What followed "--" on this program's line goes to the program as it
    // was written: its own quoting reaches it unchanged.
    char line[kStartLineSize];
    CopyText(line, commandLine, sizeof line);
    const char* arguments = commandSwitches.programArguments;
    if (arguments != nullptr && *arguments != 0) {
        const size_t used = strlen(line);
        if (used + 1 + strlen(arguments) >= sizeof line) {
            // Cut, the line would ask the program for something else.
            ShowOpenFileError(0);
            return;
        }
        line[used] = ' ';
        CopyText(line + used + 1, arguments, static_cast<uint32_t>(sizeof line - used - 1));
    }
    // The started program searches for its libraries as it would on its own.
    ReleaseLibrarySearchForChildren();
    uint32_t errorCode = 0;
    bool started;
    if ((dialog.runOptions & kRunAndWait) != 0) {
        // Nothing to show while the installer has the screen, as the common
        // self-extractors do.
        ShowWindow(mainWindowHandle, SW_HIDE);
        started =
            PlatformRunProcess(line, dialog.destination, &errorCode, &runOutcome.programExitCode);
        runOutcome.programWaited = started;
    } else {
        started = PlatformStartProcess(line, dialog.destination, &errorCode);
    }
    if (!started) {
        ShowOpenFileError(errorCode);
    }
}
