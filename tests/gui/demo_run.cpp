// The demo's run of a self-extracting program made by mrvpack: starts it,
// announces its main window (so scripts/demo.sh can take a screenshot),
// waits for the go-ahead, presses "&Extraire", shows the text of any box the
// program opens (and confirms it), and returns the program's exit code.
//   gui_driver --demo SETUP.EXE WORK_FOLDER
#include <cstdio>
#include <string>

#include "tests/gui/scenario.h"

namespace {

bool WaitForFile(const std::string& path, DWORD timeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return true;
        }
        Sleep(50);
    }
    return false;
}

// The rectangle goes to a temporary name first, so the script never reads
// half a line.
bool Announce(HWND window, const std::string& folder)
{
    RECT r;
    GetWindowRect(window, &r);
    const std::string temporary = folder + "\\demo-ready.tmp";
    FILE* f = fopen(temporary.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    fprintf(f, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    fclose(f);
    return MoveFileExA(temporary.c_str(), (folder + "\\demo-ready").c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

} // namespace

int RunDemo(const char* setup, const char* workFolder)
{
    const std::string folder = ToWindowsPath(workFolder);
    StartedProgram program;
    if (!StartProgram(ToWindowsPath(setup), folder, program)) {
        fprintf(stderr, "demo: %s could not be started\n", setup);
        return 2;
    }
    HWND window = WaitForTopWindow(program.info.dwProcessId, "MRVSELF", nullptr, 15000);
    HWND dialog = window != nullptr ? FindChildByClass(window, "#32770") : nullptr;
    if (dialog == nullptr) {
        fprintf(stderr, "demo: the main window did not appear\n");
        KillProgram(program);
        return 2;
    }
    Sleep(300); // let it paint before the picture
    printf("window title: %s\n", WindowText(window).c_str());
    printf("source: %s\ndestination: %s\n", ItemText(dialog, kSourceLine).c_str(),
           ItemText(dialog, kDestinationLine).c_str());
    fflush(stdout);
    if (!Announce(window, folder) || !WaitForFile(folder + "\\demo-go", 30000)) {
        fprintf(stderr, "demo: no go-ahead for the extraction\n");
        KillProgram(program);
        return 2;
    }
    ClickItem(dialog, kExtractButton);
    for (DWORD waited = 0; WaitForExit(program, 100) == STILL_ACTIVE; waited += 100) {
        HWND box = WaitForTopWindow(program.info.dwProcessId, "#32770", nullptr, 0);
        if (box != nullptr && box != dialog) {
            printf("box \"%s\": %s\n", WindowText(box).c_str(),
                   ItemText(box, kMessageBoxText).c_str());
            fflush(stdout);
            ClickItem(box, IDOK);
            WaitForWindowGone(box, 5000);
        }
        if (waited > 60000) {
            fprintf(stderr, "demo: the program did not end\n");
            KillProgram(program);
            return 2;
        }
    }
    const DWORD code = WaitForExit(program, 0);
    printf("exit code: %lu\n", code);
    return static_cast<int>(code);
}
