// The replace dialog. Faults caught: a caption, text or button that differs
// from the program's own; buttons out of their left-to-right order; the
// message not showing the full path in quotes; an answer that acts as
// another one ("&Non" replacing, "&Tous" asking again, "&Annuler" going
// on); the close box taken for any answer but "&Annuler"; a cancelled run that
// still starts the configured program; a file replaced after "&Oui" by an
// entry that fails its CRC check, or a temporary file left beside it.
#include <algorithm>
#include <vector>

#include "tests/gui/scenario.h"

namespace {

const char kNewContent[] = "nouveau";
const char kOldContent[] = "ancien";

bool PrepareExisting(Scenario& s, const char* comment)
{
    ArchiveWriter writer;
    writer.mainHeader.comment = comment;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        s.WriteFile(s.Path(name), kOldContent);
        writer.Add(StoredEntry(name, TextBytes(kNewContent)));
    }
    return s.MakeSelfExtractor(writer) && s.Launch() && s.WaitForMain();
}

std::string Content(Scenario& s, const char* name)
{
    std::string content;
    s.ReadFile(s.Path(name), content);
    return content;
}

int ButtonLeft(HWND dialog, int id)
{
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r.left;
}

void CheckReplaceDialog(Scenario& s, HWND dialog, const char* name)
{
    s.CheckText(ItemText(dialog, kReplaceText),
                "Ce dossier contient d\351j\340 un fichier appel\351 '" + s.Path(name) + "'",
                "replace text");
    s.CheckText(ItemText(dialog, kReplaceYes), "&Oui", "yes button");
    s.CheckText(ItemText(dialog, kReplaceAll), "&Tous", "all button");
    s.CheckText(ItemText(dialog, kReplaceNo), "&Non", "no button");
    s.CheckText(ItemText(dialog, IDCANCEL), "&Annuler", "cancel button");
    s.Check(ButtonLeft(dialog, kReplaceYes) < ButtonLeft(dialog, kReplaceAll) &&
                ButtonLeft(dialog, kReplaceAll) < ButtonLeft(dialog, kReplaceNo) &&
                ButtonLeft(dialog, kReplaceNo) < ButtonLeft(dialog, IDCANCEL),
            "buttons read Oui, Tous, Non, Annuler from left to right");
    HWND icon = GetDlgItem(dialog, kReplaceIcon);
    s.Check(icon != nullptr && (GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                SendWithTimeout(icon, STM_GETICON, 0, 0) != 0,
            "icon shown");
}

// "&Oui" replaces, "&Non" skips, the close box answers "&Annuler" (issue 27:
// it used to leave the answer at "&Oui" and replace the file).
void ReplaceYesNoClose(Scenario& s)
{
    if (!PrepareExisting(s, "")) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND dialog = s.WaitForBox(kReplaceTitle);
    if (dialog == nullptr) {
        return;
    }
    CheckReplaceDialog(s, dialog, "a.txt");
    s.Answer(dialog, kReplaceYes, "a.txt: \"&Oui\"");
    dialog = s.WaitForBox(kReplaceTitle);
    if (dialog == nullptr) {
        return;
    }
    s.CheckText(ItemText(dialog, kReplaceText),
                "Ce dossier contient d\351j\340 un fichier appel\351 '" + s.Path("b.txt") + "'",
                "asked again for b.txt");
    s.Answer(dialog, kReplaceNo, "b.txt: \"&Non\"");
    dialog = s.WaitForBox(kReplaceTitle);
    if (dialog == nullptr) {
        return;
    }
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    s.Check(WaitForWindowGone(dialog, 10000), "c.txt: closed from the title bar");
    s.ExpectExit();
    s.CheckText(Content(s, "a.txt"), kNewContent, "a.txt after \"&Oui\"");
    s.CheckText(Content(s, "b.txt"), kOldContent, "b.txt after \"&Non\"");
    s.CheckText(Content(s, "c.txt"), kOldContent, "c.txt after the close box");
}

void ReplaceAll(Scenario& s)
{
    if (!PrepareExisting(s, "")) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    s.Answer(s.WaitForBox(kReplaceTitle), kReplaceAll, "a.txt: \"&Tous\"");
    s.ExpectEndWithoutBox(nullptr);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        s.CheckText(Content(s, name), kNewContent, std::string(name) + " after \"&Tous\"");
    }
}

void ReplaceCancel(Scenario& s)
{
    // The run step is configured: a cancelled run must not reach it.
    if (!PrepareExisting(s, "@@no|{DEFAULT}|Titre|A propos|marker.exe|Lancer ?")) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    s.Answer(s.WaitForBox(kReplaceTitle), IDCANCEL, "a.txt: \"&Annuler\"");
    // Neither another replace question nor the run step's question.
    s.ExpectEndWithoutBox(nullptr);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        s.CheckText(Content(s, name), kOldContent, std::string(name) + " after \"&Annuler\"");
    }
}

std::vector<std::string> FolderNames(Scenario& s)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(s.Path("*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

// "&Oui" for a read-only file whose entry then fails its CRC check: the old
// file stays, content and attribute, and nothing is left beside it.
void ReplaceCrcError(Scenario& s)
{
    WriterEntry damaged = StoredEntry("a.txt", TextBytes(kNewContent));
    damaged.useCrc = true;
    damaged.crc = WriterCrc32(damaged.data) ^ 1;
    ArchiveWriter writer;
    writer.Add(damaged);
    writer.Add(StoredEntry("b.txt", TextBytes(kNewContent)));
    s.WriteFile(s.Path("a.txt"), kOldContent);
    SetFileAttributesA(s.Path("a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    if (!s.MakeSelfExtractor(writer)) {
        return;
    }
    std::vector<std::string> before = FolderNames(s);
    if (!s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    s.Answer(s.WaitForBox(kReplaceTitle), kReplaceYes, "a.txt: \"&Oui\"");
    HWND box = s.WaitForBox("Warning");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), "a.txt Erreur CRC !", "CRC box text");
    s.Answer(box, IDOK, "CRC box answered");
    s.ExpectExit();
    s.CheckText(Content(s, "a.txt"), kOldContent, "a.txt after its CRC failed");
    DWORD attributes = GetFileAttributesA(s.Path("a.txt").c_str());
    s.Check(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0,
            "a.txt still read-only");
    std::string names;
    for (const std::string& name : FolderNames(s)) {
        names += name + " ";
    }
    s.Check(FolderNames(s) == before, "nothing left beside a.txt (the folder holds " + names + ")");
}

} // namespace

const ScenarioEntry replaceScenarios[] = {
    {"replace_yes_no_close", ReplaceYesNoClose},
    {"replace_all", ReplaceAll},
    {"replace_cancel", ReplaceCancel},
    {"replace_crc_error", ReplaceCrcError},
    {nullptr, nullptr},
};
