// Brings the program to a state worth a screenshot and holds it there:
// scripts/screenshots.sh takes the picture once `pose-ready` appears in the
// work folder, or in the folder it is given (it holds the window's screen
// rectangle), then creates `pose-done`, and the program is ended.
#include <cstdio>

#include "tests/gui/scenario.h"

namespace {

HWND PoseMain(Scenario& s)
{
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return nullptr;
    }
    return s.mainWindow;
}

HWND PoseReplace(Scenario& s)
{
    s.WriteFile(s.Path("lisez-moi.txt"), "ancien");
    if (PoseMain(s) == nullptr) {
        return nullptr;
    }
    ClickItem(s.mainDialog, kExtractButton);
    return s.WaitForBox(kReplaceTitle);
}

HWND PoseChooser(Scenario& s)
{
    if (PoseMain(s) == nullptr) {
        return nullptr;
    }
    ClickItem(s.mainDialog, kFolderButton);
    return s.WaitForBox("Choisissez un r\351pertoire pour extraire vos fichiers");
}

const struct {
    const char* name;
    HWND (*pose)(Scenario&);
} poses[] = {{"main", PoseMain}, {"replace", PoseReplace}, {"chooser", PoseChooser}};

} // namespace

int RunPose(const char* name, const char* stub, const char* marker, const char* folder)
{
    for (const auto& entry : poses) {
        if (std::string(entry.name) != name) {
            continue;
        }
        Scenario s(std::string("pose_") + name, stub, marker, folder);
        HWND window = entry.pose(s);
        if (window == nullptr) {
            return 1;
        }
        Sleep(500); // let it paint
        RECT r;
        GetWindowRect(window, &r);
        FILE* ready = fopen(s.Path("pose-ready.tmp").c_str(), "wb");
        if (ready == nullptr) {
            return 1;
        }
        fprintf(ready, "%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        fclose(ready);
        MoveFileA(s.Path("pose-ready.tmp").c_str(), s.Path("pose-ready").c_str());
        for (int i = 0; i < 600 && !s.Exists(s.Path("pose-done")); ++i) {
            Sleep(50);
        }
        return 0;
    }
    fprintf(stderr, "unknown pose %s\n", name);
    return 2;
}
