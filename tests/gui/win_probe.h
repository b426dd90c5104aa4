// Looking at and pressing the windows of another process: the stub under
// test. Windows are found by class and process id (another instance's window
// must never be taken), texts are read with WM_GETTEXT and buttons pressed
// with a posted BM_CLICK, so that a click that opens a modal loop does not
// block the driver.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct StartedProgram {
    PROCESS_INFORMATION info = {};
    bool started = false;
};

// Starts `exe` in `folder`, with `arguments` after its quoted name on the
// command line; false when it cannot be started.
bool StartProgram(const std::string& exe, const std::string& folder, StartedProgram& program,
                  const std::string& arguments = "");
// The exit code, or STILL_ACTIVE when the program did not end in time.
DWORD WaitForExit(StartedProgram& program, DWORD timeoutMs);
void KillProgram(StartedProgram& program);

// Visible top-level windows of the process with this class (and this title
// when `title` is not null). Waits up to timeoutMs for one to appear.
HWND WaitForTopWindow(DWORD processId, const char* className, const char* title, DWORD timeoutMs);
// Waits until the window is gone; false when it stays.
bool WaitForWindowGone(HWND window, DWORD timeoutMs);
// The child of `parent` with this class (first match, direct children only).
HWND FindChildByClass(HWND parent, const char* className);

std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);
// Waits until the item's text satisfies `expected` (exact match).
bool WaitForItemText(HWND dialog, int id, const std::string& expected, DWORD timeoutMs);
bool ClickItem(HWND dialog, int id);
// Sends a message that the program answers from its own loop, without
// hanging when it is busy.
LRESULT SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Windows paths from the Unix paths that ctest passes ("/x/y" -> "Z:\x\y").
std::string ToWindowsPath(const std::string& path);
