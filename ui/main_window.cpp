// Program entry, the main window that hosts the main dialog, and the loop.
#include <windows.h>

#include "pathutil/pathutil.h"
#include "platform/win32/instance_win32.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"
#include "report/user_interface.h"
#include "resources/dialog_ids.h"
#include "ui/app.h"
#include "ui/main_dialog.h"
#include "ui/scripted_run.h"
#include "ui/system_libraries.h"
#include "ui/system_paths.h"
#include "ui/win32_user_interface.h"

HINSTANCE instanceHandle = nullptr;
HWND mainWindowHandle = nullptr;

namespace {

const char kClassName[] = "MRVSELF";
const char kDefaultTitle[] = "MARVOK Self-Extracting";

} // namespace

void ShowSwitchesBox()
{
    char text[kSwitchesTextSize];
    PlatformLoadString(IdSwitchesText, text, sizeof text);
    MessageBoxA(nullptr, text, kDefaultTitle, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void CenterWindow(HWND window)
{
    RECT desktop;
    RECT frame;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int x = desktop.left + (desktop.right - width - desktop.left) / 2;
    // A third of the free height, not the middle.
    int y = desktop.top + (desktop.bottom - height - desktop.top) / 3;
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    MoveWindow(window, x, y, width, height, TRUE);
}

static void FitFrameToDialog(HWND window, HWND dialog)
{
    RECT dialogRect;
    RECT frame;
    RECT client;
    if (GetWindowRect(dialog, &dialogRect) && GetWindowRect(window, &frame) &&
        GetClientRect(window, &client)) {
        const int width = (dialogRect.right - dialogRect.left) + (frame.right - frame.left) -
                          (client.right - client.left);
        const int height = (dialogRect.bottom - dialogRect.top) + (frame.bottom - frame.top) -
                           (client.bottom - client.top);
        MoveWindow(window, 0, 0, width, height, TRUE);
    }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        char path[kPathSize] = {};
        GetModuleFileNameA(instanceHandle, path, sizeof path);
        CopyText(mainDialog.sourcePath, path, sizeof mainDialog.sourcePath);
        StripLastComponent(path);
        CopyText(mainDialog.destination, path, sizeof mainDialog.destination);
        // The program's folder, where its volumes are, is the current one:
        // a relative destination is taken from it.
        SetCurrentDirectoryA(path);
        HWND dialog = mainDialog.CreateModeless(kMainDialogTemplate, window);
        if (dialog != nullptr) {
            FitFrameToDialog(window, dialog);
        }
        return 0;
    }
    case WM_SIZE:
        if (mainDialog.window != nullptr) {
            MoveWindow(mainDialog.window, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        }
        return 0;
    case WM_CLOSE:
        // The close box and Alt+F4 during a run ask whether to stop it; the
        // window goes once the run is over.
        if (mainDialog.AskToStop()) {
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

ATOM RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = 0;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kProgramIcon));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass);
}

int CreateMainWindow(HINSTANCE instance, int showCommand)
{
    HWND window = CreateWindowExA(0, kClassName, kDefaultTitle,
                                  WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 330, 160, nullptr, nullptr, instance, nullptr);
    mainWindowHandle = window;
    if (window == nullptr) {
        return 0;
    }
    CenterWindow(window);
    // A silent run keeps its window hidden: it still hosts the extraction.
    if (!commandSwitches.silent) {
        ShowWindow(window, showCommand);
        UpdateWindow(window);
    }
    if (mainDialog.automatic || commandSwitches.silent) {
        // The whole extraction runs inside this call and posts the end.
        SendMessageA(mainDialog.window, WM_COMMAND, IDC_EXTRACT, 0);
    }
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int showCommand)
{
    RestrictLibrarySearch();
    instanceHandle = instance;
    PlatformSetInstance(instance);
    if (!ParseCommandLine(arguments, commandSwitches) || commandSwitches.help) {
        // A script that misspelt a switch learns it from the exit code; a
        // user from the box.
        if (commandSwitches.help || !commandSwitches.silent) {
            ShowSwitchesBox();
        }
        return commandSwitches.invalid ? kExitFatal : kExitSuccess;
    }
    // Nothing is opened or written under a look-alike of the user's path.
    char withoutForm[kPathSize];
    if (FindPathWithoutForm(withoutForm, sizeof withoutForm)) {
        Reporter reporter(RunUserInterface());
        reporter.Report(nullptr, KindFatalError, IdPathNotRepresentable, withoutForm);
        return commandSwitches.present ? kExitFatal : kExitSuccess;
    }
    if (RegisterMainWindowClass(instance) == 0) {
        return 0;
    }
    // Without it the dialog cannot make its progress bar and is not shown.
    LoadCommonControls();
    if (!CreateMainWindow(instance, showCommand)) {
        return 0;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // Without switches the program ends with 0 whatever happened, as it
    // always has, unless it waited for the program it started.
    return static_cast<int>(ProcessExitCode(runOutcome, commandSwitches.present));
}
