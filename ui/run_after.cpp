#include "platform/platform.h"
#include "ui/main_dialog.h"
#include "ui/system_libraries.h"

void RunAfterExtraction(MainDialog& dialog)
{
    if (dialog.automatic != 1 &&
        MessageBoxA(dialog.window, dialog.question, "Quillmont", MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    char commandLine[kPathSize];
    BuildCommandLine(commandLine, dialog.destination, dialog.command);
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
