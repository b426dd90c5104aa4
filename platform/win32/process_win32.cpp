#include <windows.h>
#include <string.h>

#include "platform/platform.h"

bool PlatformStartProcess(const char* commandLine, const char* workingFolder, uint32_t* errorCode)
{
    // CreateProcessA may write into the command line, so it gets a copy.
    char line[MAX_PATH * 4];
    size_t length = strlen(commandLine);
    if (length >= sizeof line) {
        *errorCode = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    memcpy(line, commandLine, length + 1);

    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION started;
    ZeroMemory(&started, sizeof started);
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                        workingFolder[0] != '\0' ? workingFolder : nullptr, &startup, &started)) {
        *errorCode = GetLastError();
        return false;
    }
    // Nothing waits for the program; its handles are of no further use.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    *errorCode = 0;
    return true;
}
