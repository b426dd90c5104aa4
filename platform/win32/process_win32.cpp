#include <windows.h>
#include <string.h>

#include "platform/platform.h"

namespace {

bool CreateProgram(const char* commandLine, const char* workingFolder, DWORD flags,
                   uint32_t* errorCode, PROCESS_INFORMATION* started)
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
    ZeroMemory(started, sizeof *started);
    if (!CreateProcessA(nullptr, line, nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE | flags, nullptr,
                        workingFolder[0] != '\0' ? workingFolder : nullptr, &startup, started)) {
        *errorCode = GetLastError();
        return false;
    }
    *errorCode = 0;
    return true;
}

bool JobHasProcesses(HANDLE job)
{
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting;
    return job != nullptr &&
           QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                     sizeof accounting, nullptr) &&
           accounting.ActiveProcesses != 0;
}

} // namespace

bool PlatformStartProcess(const char* commandLine, const char* workingFolder, uint32_t* errorCode)
{
    PROCESS_INFORMATION started;
    if (!CreateProgram(commandLine, workingFolder, 0, errorCode, &started)) {
        return false;
    }
    // Nothing waits for the program; its handles are of no further use.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

bool PlatformRunProcess(const char* commandLine, const char* workingFolder, uint32_t* errorCode,
                        uint32_t* exitCode)
{
    PROCESS_INFORMATION started;
    if (!CreateProgram(commandLine, workingFolder, CREATE_SUSPENDED, errorCode, &started)) {
        return false;
    }
    // The program joins a job before it runs a single instruction, and the
    // processes it starts join it too: an installer that hands over to a
    // child and ends is still waited for. Where the job cannot be had (this
    // process in a job that allows no other, before Windows 8) the program
    // alone is waited for.
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job != nullptr && !AssignProcessToJobObject(job, started.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    // Messages are handled meanwhile: a program that broadcasts one (a
    // changed setting) waits for every window to answer.
    bool ended = false;
    while (!ended || JobHasProcesses(job)) {
        const DWORD handles = ended ? 0 : 1;
        ended = MsgWaitForMultipleObjects(handles, &started.hProcess, FALSE, 100, QS_ALLINPUT) ==
                    WAIT_OBJECT_0 + handles - 1 ||
                ended;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(started.hProcess, &code);
    *exitCode = code;
    CloseHandle(started.hProcess);
    if (job != nullptr) {
        CloseHandle(job);
    }
    return true;
}
