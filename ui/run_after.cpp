#include "platform/platform.h"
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

} // namespace

void RunAfterExtraction(MainDialog& dialog)
{
    if (dialog.automatic != 1 && MessageBoxA(dialog.window, dialog.question, "Quillmont",
                                             MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    char commandLine[kCommandLineSize];
    if (!BuildCommandLine(commandLine, dialog.destination, dialog.command)) {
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
