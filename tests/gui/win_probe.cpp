/*
 * Drives another process's windows for GUI tests: it starts a program in a chosen working folder,
 * waits for or kills it, and polls for its visible top-level windows and the controls of its
 * dialogs. Each window search fills a small search struct through an enumeration callback that
 * stops at the first match. Texts are read with a timed WM_GETTEXT and clicks are posted, so a
 * hung or modal target cannot block the caller. WaitForExit and KillProgram do nothing unless
 * StartProgram succeeded, and KillProgram clears that flag after closing both handles.
 */
#include "tests/gui/win_probe.h"

namespace {

struct TopSearch {
    DWORD processId;
    const char* className;
    const char* title;
    HWND found;
};

// FALSE ends EnumWindows at the first window that belongs to the process, is visible, has exactly
// this class name and, when a title is given, exactly that text.
BOOL CALLBACK MatchTopWindow(HWND window, LPARAM data)
{
    TopSearch* search = reinterpret_cast<TopSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) {
        return TRUE;
    }
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, search->className) != 0) {
        return TRUE;
    }
    if (search->title != nullptr && WindowText(window) != search->title) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

struct ChildSearch {
    HWND parent;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM data)
{
    ChildSearch* search = reinterpret_cast<ChildSearch*>(data);
    // EnumChildWindows also visits grandchildren, so this check keeps the match to direct
    // children.
    if (GetParent(window) != search->parent) {
        return TRUE;
    }
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, search->className) == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool StartProgram(const std::string& exe, const std::string& folder, StartedProgram& program,
                  const std::string& arguments)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // The quotes keep a path with blanks as one argument: "C:\a b\setup.exe" with "/S" becomes
    // "\"C:\a b\setup.exe\" /S".
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty()) {
        commandLine += " " + arguments;
    }
    // CreateProcessA may write into its command line, so it gets a writable, NUL-ended copy.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    program.started = CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                     folder.c_str(), &startup, &program.info) != 0;
    return program.started;
}

DWORD WaitForExit(StartedProgram& program, DWORD timeoutMs)
{
    if (!program.started) {
        return STILL_ACTIVE;
    }
    // A timeout and a failed wait both come back as STILL_ACTIVE, the value a running process
    // reports.
    if (WaitForSingleObject(program.info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        return STILL_ACTIVE;
    }
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(program.info.hProcess, &code);
    return code;
}

void KillProgram(StartedProgram& program)
{
    if (program.started) {
        // Only a process that is still running is terminated, with code 99, and given up to 5 s to
        // end before its handles are closed.
        if (WaitForSingleObject(program.info.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(program.info.hProcess, 99);
            WaitForSingleObject(program.info.hProcess, 5000);
        }
        CloseHandle(program.info.hThread);
        CloseHandle(program.info.hProcess);
        program.started = false;
    }
}

HWND WaitForTopWindow(DWORD processId, const char* className, const char* title, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        TopSearch search = {processId, className, title, nullptr};
        EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        // The unsigned subtraction stays right across a GetTickCount wraparound, and one search
        // always runs, even with a zero timeout.
        if (GetTickCount() - start > timeoutMs) {
            return nullptr;
        }
        Sleep(50);
    }
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    // A window that still exists but is hidden counts as gone.
    while (IsWindow(window) && IsWindowVisible(window)) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(30);
    }
    return true;
}

HWND FindChildByClass(HWND parent, const char* className)
{
    ChildSearch search = {parent, className, nullptr};
    EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result)) {
        return -1;
    }
    return static_cast<LRESULT>(result);
}

std::string WindowText(HWND window)
{
    // The zeroed buffer makes a failed or timed-out send read as empty text; longer texts are cut
    // to 2047 characters.
    char text[2048] = {};
    if (window == nullptr) {
        return "<no window>";
    }
    SendWithTimeout(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string ItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? WindowText(item) : "<no item " + std::to_string(id) + ">";
}

bool WaitForItemText(HWND dialog, int id, const std::string& expected, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (ItemText(dialog, id) != expected) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

bool ClickItem(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && PostMessageA(item, BM_CLICK, 0, 0) != 0;
}

std::string ToWindowsPath(const std::string& path)
{
    std::string result = path;
    // Only a leading slash gets the Z: drive; "/x/y" becomes "Z:\x\y", and any other path only has
    // its slashes turned.
    if (!result.empty() && result[0] == '/') {
        result = "Z:" + result;
    }
    for (char& c : result) {
        if (c == '/') {
            c = '\\';
        }
    }
    return result;
}
