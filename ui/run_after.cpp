#include "platform/platform.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"
#include "ui/portable/program_watch.h"
#include "ui/main_dialog.h"
#include "ui/scripted_run.h"
#include "ui/system_libraries.h"

namespace {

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
    // The started program searches for its libraries as it would on its own.
    ReleaseLibrarySearchForChildren();
    StartProgram(commandLine, dialog.destination);
}

bool StartProgram(const char* commandLine, const char* workingFolder)
{
    uint32_t errorCode = 0;
    if (PlatformStartProcess(commandLine, workingFolder, &errorCode)) {
        return true;
    }
    ShowOpenFileError(errorCode);
    return false;
}
