#include "platform/platform.h"
#include "ui/main_dialog.h"
#include "ui/system_libraries.h"

void RunAfterExtraction(MainDialog& dialog)
{
    if (dialog.automatic != 1 &&
        MessageBoxA(dialog.window, dialog.question, "Quillmont", MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    char commandLine[kCommandLineSize];
    if (!BuildCommandLine(commandLine, dialog.destination, dialog.command)) {
        // Too long to start as it stands: nothing is started.
        MessageBoxA(GetDesktopWindow(), OpenFileErrorText(0), "Open File Error", MB_OK | MB_SETFOREGROUND);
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
    MessageBoxA(GetDesktopWindow(), OpenFileErrorText(errorCode), "Open File Error", MB_OK | MB_SETFOREGROUND);
    return false;
}
