// The folder chooser. Faults caught: the OK button not relabelled; file-name,
// file-type or read-only controls left visible; a path line that does not
// follow the displayed folder; a result taken from the file name instead of
// the displayed folder; a cancel that changes the destination.
#include <windows.h>
#include <dlgs.h>

#include "tests/gui/scenario.h"

namespace {

const char kChooserTitle[] = "Choisissez un r\351pertoire pour extraire vos fichiers";
const int kPathLine = 1013;

HWND OpenChooser(Scenario& s, HWND& panel)
{
    ClickItem(s.mainDialog, kFolderButton);
    HWND chooser = s.WaitForBox(kChooserTitle);
    if (chooser == nullptr) {
        return nullptr;
    }
    panel = FindChildByClass(chooser, "#32770");
    s.Check(panel != nullptr, "the \"Chemin :\" panel inside the chooser");
    return chooser;
}

void CheckChooserLook(Scenario& s, HWND chooser, HWND panel)
{
    s.CheckText(ItemText(chooser, IDOK), "&Ok", "OK button text");
    const struct {
        int id;
        const char* what;
    } hidden[] = {{edt1, "file-name box"},   {cmb13, "file-name list"}, {chx1, "read-only box"},
                  {stc2, "file-type label"}, {cmb1, "file-type list"},  {stc3, "file-name label"}};
    for (const auto& control : hidden) {
        HWND item = GetDlgItem(chooser, control.id);
        // Some versions of the dialog have no edt1 or no cmb13 at all.
        s.Check(item == nullptr || !IsWindowVisible(item), std::string(control.what) + " hidden");
    }
    BOOL labelFound = FALSE;
    for (HWND child = GetWindow(panel, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        labelFound |= WindowText(child) == "Chemin :" && IsWindowVisible(child);
    }
    s.Check(labelFound, "\"Chemin :\" label shown");
}

// The dialog reads the file name from edt1 or from the edit of cmb13,
// depending on its version: both get the text.
void SetFileName(HWND chooser, const std::string& text)
{
    for (int id : {edt1, cmb13}) {
        HWND control = GetDlgItem(chooser, id);
        if (control != nullptr) {
            SendWithTimeout(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
}

void NavigateAndConfirm(Scenario& s)
{
    const std::string target = s.Path("cible");
    CreateDirectoryA(target.c_str(), nullptr);
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    HWND panel = nullptr;
    HWND chooser = OpenChooser(s, panel);
    if (chooser == nullptr || panel == nullptr) {
        return;
    }
    CheckChooserLook(s, chooser, panel);
    s.Check(WaitForItemText(panel, kPathLine, s.folder, 5000), "path line shows the opening folder");

    // Open the folder from the list the way a user does with the keyboard:
    // type its first letter to select it, then Enter.
    HWND view = FindChildByClass(chooser, "SHELLDLL_DefView");
    HWND list = view != nullptr ? FindChildByClass(view, "SysListView32") : nullptr;
    if (!s.Check(list != nullptr, "folder list found")) {
        return;
    }
    PostMessageA(list, WM_CHAR, 'c', 0);
    Sleep(300);
    PostMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(list, WM_KEYUP, VK_RETURN, 0);
    s.Check(WaitForItemText(panel, kPathLine, target, 5000),
            "path line follows into the folder (shows \"" + ItemText(panel, kPathLine) + "\")");
    s.Check(IsWindow(chooser) && IsWindowVisible(chooser), "opening a folder keeps the chooser open");

    // Confirming takes the displayed folder, whatever the file name holds.
    SetFileName(chooser, "setup.exe");
    ClickItem(chooser, IDOK);
    s.Check(WaitForWindowGone(chooser, 10000), "chooser closed by \"&Ok\"");
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), target, "destination line after confirming");
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectExit();
    s.Check(s.Exists(target + "\\lisez-moi.txt"), "extracted into the chosen folder");
    s.Check(!s.Exists(s.Path("lisez-moi.txt")), "nothing extracted into the old destination");
}

void Cancel(Scenario& s)
{
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    HWND panel = nullptr;
    HWND chooser = OpenChooser(s, panel);
    if (chooser == nullptr) {
        return;
    }
    ClickItem(chooser, IDCANCEL);
    s.Check(WaitForWindowGone(chooser, 10000), "chooser closed by cancel");
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), s.folder, "destination line unchanged");
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectExit();
    s.Check(s.Exists(s.Path("lisez-moi.txt")), "extracted into the unchanged destination");
}

} // namespace

const ScenarioEntry chooserScenarios[] = {
    {"chooser_navigate", NavigateAndConfirm},
    {"chooser_cancel", Cancel},
    {nullptr, nullptr},
};
