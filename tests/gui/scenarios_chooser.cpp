// The folder chooser. Faults caught: the OK button not relabelled; file-name,
// file-type or read-only controls left visible; a path line that does not
// follow the displayed folder; a result taken from the file name instead of
// the displayed folder; a cancel that changes the destination.
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include "tests/gui/scenario.h"

namespace {

// The title as this driver reads it: in code page 1252, or in UTF-8 when the
// driver runs with UTF-8 as its code page.
const char* ChooserTitle()
{
    return GetACP() == CP_UTF8 ? "Choisissez un r\xC3\xA9pertoire pour extraire vos fichiers"
                               : "Choisissez un r\351pertoire pour extraire vos fichiers";
}
const int kPathLine = 1013;

HWND OpenChooser(Scenario& s, HWND& panel)
{
    ClickItem(s.mainDialog, kFolderButton);
    HWND chooser = s.WaitForBox(ChooserTitle());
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
    } hidden[] = {{chx1, "read-only box"},
                  {stc2, "file-type label"},
                  {cmb1, "file-type list"},
                  {stc3, "file-name label"}};
    for (const auto& control : hidden) {
        HWND item = GetDlgItem(chooser, control.id);
        s.Check(item != nullptr && !IsWindowVisible(item), std::string(control.what) + " hidden");
    }
    // The file name is edt1 or the edit of cmb13, depending on the dialog's
    // version; whichever exists must be hidden.
    HWND edit = GetDlgItem(chooser, edt1);
    HWND combo = GetDlgItem(chooser, cmb13);
    s.Check((edit != nullptr || combo != nullptr) && (edit == nullptr || !IsWindowVisible(edit)) &&
                (combo == nullptr || !IsWindowVisible(combo)),
            "file-name box hidden");
    BOOL labelFound = FALSE;
    for (HWND child = GetWindow(panel, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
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

// The list view's messages take pointers into the program's own memory, so
// the item record and text live there for the exchange.
bool SelectListItem(HANDLE process, HWND list, const char* name)
{
    struct Exchange {
        LVITEMA item;
        char text[MAX_PATH];
    };
    Exchange* remote = static_cast<Exchange*>(VirtualAllocEx(
        process, nullptr, sizeof(Exchange), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) {
        return false;
    }
    bool found = false;
    const LRESULT count = SendWithTimeout(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && !found; ++i) {
        Exchange local = {};
        local.item.mask = LVIF_TEXT;
        local.item.iItem = static_cast<int>(i);
        local.item.pszText = remote->text;
        local.item.cchTextMax = MAX_PATH;
        WriteProcessMemory(process, remote, &local, sizeof local, nullptr);
        SendWithTimeout(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&remote->item));
        ReadProcessMemory(process, remote, &local, sizeof local, nullptr);
        if (lstrcmpiA(local.text, name) == 0) {
            local.item.mask = LVIF_STATE;
            local.item.state = LVIS_SELECTED | LVIS_FOCUSED;
            local.item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            WriteProcessMemory(process, remote, &local, sizeof local, nullptr);
            found = SendWithTimeout(list, LVM_SETITEMSTATE, i,
                                    reinterpret_cast<LPARAM>(&remote->item)) != 0;
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return found;
}

} // namespace

void ChooseFolderThroughList(Scenario& s, const std::string& folderName)
{
    const std::string target = s.Path(folderName);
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
    s.Check(WaitForItemText(panel, kPathLine, s.folder, 5000),
            "path line shows the opening folder");

    // Select the folder in the list and press "&Ok": with no file name
    // typed, the dialog opens the selected folder.
    HWND view = FindChildByClass(chooser, "SHELLDLL_DefView");
    HWND list = view != nullptr ? FindChildByClass(view, "SysListView32") : nullptr;
    if (!s.Check(list != nullptr, "folder list found")) {
        return;
    }
    SetFileName(chooser, "");
    if (!s.Check(SelectListItem(s.program.info.hProcess, list, folderName.c_str()),
                 "\"" + folderName + "\" selected in the list")) {
        return;
    }
    ClickItem(chooser, IDOK);
    s.Check(WaitForItemText(panel, kPathLine, target, 5000),
            "path line follows into the folder (shows \"" + ItemText(panel, kPathLine) + "\")");
    s.Check(IsWindow(chooser) && IsWindowVisible(chooser),
            "opening a folder keeps the chooser open");

    // Confirming takes the displayed folder, whatever the file name holds.
    SetFileName(chooser, "setup.exe");
    ClickItem(chooser, IDOK);
    s.Check(WaitForWindowGone(chooser, 10000), "chooser closed by \"&Ok\"");
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), target,
                "destination line after confirming");
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectExit();
    s.Check(s.Exists(target + "\\lisez-moi.txt"), "extracted into the chosen folder");
    s.Check(!s.Exists(s.Path("lisez-moi.txt")), "nothing extracted into the old destination");
}

namespace {

void NavigateAndConfirm(Scenario& s)
{
    ChooseFolderThroughList(s, "cible");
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
