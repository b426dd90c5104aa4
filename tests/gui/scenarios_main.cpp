// The main window and dialog, the extraction, progress and status, and the
// reader's message boxes. Faults caught: wrong title, class, styles, frame or
// position; texts of dialog 103 that differ from the program's own; a wrong
// source line or default destination; an extraction that leaves files out
// or does not end the program with 0; progress range and steps that do not
// follow the entries; status lines without the entry name or with forward
// slashes; message boxes with the wrong title or text.
#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "resources/strings.h"
#include "tests/gui/scenario.h"

namespace {

const char kInstructions[] =
    "Pour extraire les fichiers contenus dans ce fichier appuyez sur le bouton \"Extraire\". Vous "
    "pouvez "
    "choisir le r\351pertoire d'extraction en appuyant sur le bouton \"...\".";

std::string TableString(int id)
{
#define MRV_STRING_CASE(symbol, number, where, text, english)                                                              \
    if (id == number)                                                                              \
        return text;
    MRV_STRING_TABLE(MRV_STRING_CASE)
#undef MRV_STRING_CASE
    return "";
}

BOOL CALLBACK CollectStaticTexts(HWND window, LPARAM data)
{
    if (GetDlgCtrlID(window) == 0xFFFF) {
        reinterpret_cast<std::vector<std::string>*>(data)->push_back(WindowText(window));
    }
    return TRUE;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    for (const std::string& t : texts) {
        if (t == text) {
            return true;
        }
    }
    return false;
}

void WindowAndTexts(Scenario& s)
{
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    s.CheckText(WindowText(s.mainWindow), kMainTitle, "window title");
    const LONG style = GetWindowLongA(s.mainWindow, GWL_STYLE);
    s.Check((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX), "system menu and minimise box");
    s.Check(!(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME),
            "no maximise box, no sizing frame");

    RECT frame;
    RECT client;
    RECT dialog;
    RECT desktop;
    GetWindowRect(s.mainWindow, &frame);
    GetClientRect(s.mainWindow, &client);
    GetWindowRect(s.mainDialog, &dialog);
    GetWindowRect(GetDesktopWindow(), &desktop);
    s.CheckNumber(dialog.right - dialog.left, client.right, "dialog width = client width");
    s.CheckNumber(dialog.bottom - dialog.top, client.bottom, "dialog height = client height");
    s.Check(client.right != 330 && frame.right - frame.left != 330,
            "frame fitted to the dialog, not 330 wide");
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    s.CheckNumber(frame.left, desktop.left + (desktop.right - width - desktop.left) / 2,
                  "left: centred");
    s.CheckNumber(frame.top, desktop.top + (desktop.bottom - height - desktop.top) / 3,
                  "top: a third down");

    HWND d = s.mainDialog;
    s.CheckText(ItemText(d, kExtractButton), "&Extraire", "extract button");
    s.CheckText(ItemText(d, kFolderButton), "...", "folder button");
    s.CheckText(ItemText(d, kAboutButton), "&A propos", "about button");
    s.Check(!IsWindowEnabled(GetDlgItem(d, kAboutButton)),
            "about button disabled without an about text");
    s.CheckText(ItemText(d, kHiddenCancelButton), "Annuler", "hidden button");
    s.Check(!IsWindowVisible(GetDlgItem(d, kHiddenCancelButton)), "\"Annuler\" is not visible");
    s.CheckText(ItemText(d, kSourceLine), "setup.exe", "source line");
    s.CheckText(ItemText(d, kDestinationLine), s.folder, "destination line: the program's folder");
    s.CheckText(ItemText(d, kStatusLine), "", "status line");
    char barClass[64] = {};
    GetClassNameA(GetDlgItem(d, kProgressBar), barClass, sizeof barClass);
    s.CheckText(barClass, "msctls_progress32", "progress bar class");

    std::vector<std::string> statics;
    EnumChildWindows(d, CollectStaticTexts, reinterpret_cast<LPARAM>(&statics));
    s.Check(Contains(statics, kInstructions), "instructions text");
    s.Check(Contains(statics, "Extraire vers :"), "\"Extraire vers :\" label");
    s.Check(Contains(statics, "Fichier source :"), "\"Fichier source :\" label");

    PostMessageA(s.mainWindow, WM_CLOSE, 0, 0);
    s.ExpectExit();
    s.Check(!s.Exists(s.Path("lisez-moi.txt")), "closing the window extracts nothing");
}

void ExtractExitsZero(Scenario& s)
{
    std::string big(100000, 0);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>("MARVOK compress\n"[i % 16] ^ (i / 977));
    }
    // Over a megabyte: copied from views of the running program's own file.
    Bytes large(3 * 1024 * 1024 + 5);
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour\r\n")));
    writer.Add(DirectoryEntry("vide"));
    writer.Add(CompressedEntry("docs\\guide.txt", TextBytes(big), 6, 8));
    writer.Add(StoredEntry("gros.bin", large));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    s.Check(ClickItem(s.mainDialog, kExtractButton), "\"&Extraire\" pressed");
    s.ExpectExit();
    std::string content;
    s.Check(s.ReadFile(s.Path("lisez-moi.txt"), content) && content == "bonjour\r\n",
            "stored file extracted");
    s.Check(s.ReadFile(s.Path("docs\\guide.txt"), content) && content == big,
            "compressed file extracted");
    s.Check(s.ReadFile(s.Path("gros.bin"), content) &&
                content == std::string(large.begin(), large.end()),
            "large stored file extracted");
    s.Check(GetFileAttributesA(s.Path("vide").c_str()) != INVALID_FILE_ATTRIBUTES &&
                (GetFileAttributesA(s.Path("vide").c_str()) & FILE_ATTRIBUTE_DIRECTORY),
            "directory entry created");
}

LRESULT ProgressRange(HWND dialog)
{
    return SendWithTimeout(GetDlgItem(dialog, kProgressBar), PBM_GETRANGE, FALSE, 0);
}

LRESULT ProgressPosition(HWND dialog)
{
    return SendWithTimeout(GetDlgItem(dialog, kProgressBar), PBM_GETPOS, 0, 0);
}

// The replace dialog holds the run still: the progress bar shows the entry
// before, and the status line the entry asked about.
void ProgressAndStatus(Scenario& s)
{
    const std::string big(70000, 'b');
    CreateDirectoryA(s.Path("dir").c_str(), nullptr);
    CreateDirectoryA(s.Path("dir\\sub").c_str(), nullptr);
    s.WriteFile(s.Path("dir\\sub\\c.txt"), "ancien");
    ArchiveWriter writer;
    writer.Add(StoredEntry("dir/big.bin", TextBytes(big)));
    writer.Add(StoredEntry("dir/sub/c.txt", TextBytes("nouveau")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND replace = s.WaitForBox(kReplaceTitle);
    if (replace == nullptr) {
        return;
    }
    s.CheckText(ItemText(s.mainDialog, kStatusLine), "Extraction de dir\\sub\\c.txt",
                "status line, slashes shown as backslashes");
    s.CheckNumber(ProgressRange(s.mainDialog), 3, "progress range of a 70,000-byte entry");
    s.CheckNumber(ProgressPosition(s.mainDialog), 3, "progress steps of a 70,000-byte entry");
    s.Answer(replace, kReplaceYes, "\"&Oui\" pressed");
    s.ExpectExit();
    std::string content;
    s.Check(s.ReadFile(s.Path("dir\\big.bin"), content) && content == big, "first entry extracted");
    s.Check(s.ReadFile(s.Path("dir\\sub\\c.txt"), content) && content == "nouveau",
            "second entry replaced");
}

// An entry whose unpacked size needs 65,537 steps: only the low 16 bits of
// the range reach the bar. The wrong CRC holds the run at a box.
void ProgressRange16Bit(Scenario& s)
{
    WriterEntry entry = StoredEntry("enorme.bin", TextBytes("0123456789"));
    entry.useUnpackedSize = true;
    entry.unpackedSize = 65537u * 32768u;
    entry.useCrc = true;
    entry.crc = 0x12345678;
    ArchiveWriter writer;
    writer.Add(entry);
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = WaitForTopWindow(s.program.info.dwProcessId, "#32770", nullptr, 10000);
    if (!s.Check(box != nullptr, "a box holds the run")) {
        return;
    }
    s.CheckNumber(ProgressRange(s.mainDialog), 1, "progress range cut to 16 bits");
    s.Answer(box, IDOK, "box answered");
    s.ExpectExit();
}

void CrcError(Scenario& s)
{
    WriterEntry damaged = StoredEntry("a.txt", TextBytes("contenu de a"));
    damaged.useCrc = true;
    damaged.crc = WriterCrc32(damaged.data) ^ 1;
    ArchiveWriter writer;
    writer.Add(damaged);
    writer.Add(StoredEntry("b.txt", TextBytes("contenu de b")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Warning");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), "a.txt Erreur CRC !", "CRC box text");
    s.Answer(box, IDOK, "CRC box answered");
    s.ExpectExit();
    s.Check(s.Exists(s.Path("a.txt")), "the damaged file stays");
    s.Check(!s.Exists(s.Path("b.txt")), "the run ends at the damaged entry");
}

// "/" separates for the system, so it must for every walk over a name: read
// as an ordinary character, "a/b" gave ".." one level fewer to undo and the
// file landed beside the program's folder.
void MixedSeparators(Scenario& s)
{
    ArchiveWriter writer;
    writer.Add(StoredEntry("a/b\\..\\..\\x.txt", TextBytes("x")));
    writer.Add(StoredEntry("a/b\\..\\..\\..\\escape.txt", TextBytes("escape")));
    writer.Add(StoredEntry("d/e\\f.txt", TextBytes("f")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Warning");
    if (box == nullptr) {
        return;
    }
    s.CheckText(
        ItemText(box, kMessageBoxText),
        "Le fichier a/b\\..\\..\\..\\escape.txt sortirait du r\351pertoire de destination : "
        "il n'est pas extrait.",
        "refusal box text");
    s.Answer(box, IDOK, "refusal box answered");
    s.ExpectEndWithoutBox(nullptr);
    std::string content;
    s.Check(s.ReadFile(s.Path("x.txt"), content) && content == "x",
            "x.txt lands in the destination");
    s.Check(s.ReadFile(s.Path("d\\e\\f.txt"), content) && content == "f",
            "d/e\\f.txt is d\\e\\f.txt");
    s.Check(!s.Exists(s.Path("..\\x.txt")), "nothing beside the destination");
    s.Check(!s.Exists(s.Path("..\\escape.txt")) && !s.Exists(s.Path("..\\..\\escape.txt")),
            "the climbing name is not written");
}

void BadHeader(Scenario& s)
{
    ArchiveWriter writer;
    writer.Add(StoredEntry("a.txt", TextBytes("contenu de a")));
    writer.writeEndRecord = false;
    writer.trailer = {'M', 'V', 9, 9, 0, 0, 0, 0};
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Error");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), "Mauvais Header", "header box text");
    s.Answer(box, IDOK, "header box answered");
    s.ExpectExit();
    s.Check(s.Exists(s.Path("a.txt")), "the entry before the damage is extracted");
}

// Both readers (the comment at start, the extraction) report the missing
// archive; after each box the program goes on, and it ends with 0.
void ExpectReportTwice(Scenario& s, const char* title, const std::string& text)
{
    HWND box = s.WaitForBox(title);
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), text, "box text at start");
    s.Answer(box, IDOK, "box at start answered");
    if (!s.WaitForMain()) {
        return;
    }
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), s.folder, "defaults kept");
    ClickItem(s.mainDialog, kExtractButton);
    box = s.WaitForBox(title);
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), text, "box text at extraction");
    s.Answer(box, IDOK, "box at extraction answered");
    s.ExpectExit();
}

// A stub alone is shorter than the scan's limit: the scan runs into the end
// of the file, which the file object reports.
void StubAlone(Scenario& s)
{
    if (s.MakeBareStub(0, 0) && s.Launch()) {
        ExpectReportTwice(s, "Error", TableString(206));
    }
}

// The scan gives up after 100,000 steps, counted only before it looks for
// the next "M": a tail of "M"s, each a rejected candidate, reaches the limit
// (zeros would run into the end of the file instead).
void NotAnArchive(Scenario& s)
{
    if (s.MakeBareStub(120000, 'M') && s.Launch()) {
        ExpectReportTwice(s, "Information",
                          "[" + s.Path("setup.exe") + "]\nn'est pas une archive MARVOK !");
    }
}

void StoredPath(Scenario& s, bool yes)
{
    // Rooted names inside this scenario's folder, so that "Yes" writes
    // nowhere else.
    const std::string first = s.Path("absolu\\x.txt");
    const std::string second = s.Path("absolu\\y.txt");
    ArchiveWriter writer;
    writer.Add(StoredEntry(first, TextBytes("x")));
    writer.Add(StoredEntry(second, TextBytes("y")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("MARVOK");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), TableString(84), "stored-path question");
    s.Answer(box, yes ? IDYES : IDNO, yes ? "answered Yes" : "answered No");
    // Asked once per run: the second rooted name follows the answer.
    s.ExpectEndWithoutBox(nullptr);
    if (yes) {
        s.Check(s.Exists(first) && s.Exists(second), "files at their stored paths");
    } else {
        // The drive prefix goes, the rest lands under the destination.
        s.Check(s.Exists(s.Path(first.substr(3))) && s.Exists(s.Path(second.substr(3))),
                "files under the destination folder");
        s.Check(!s.Exists(first) && !s.Exists(second), "nothing at the stored paths");
    }
}

void StoredPathYes(Scenario& s)
{
    StoredPath(s, true);
}

void StoredPathNo(Scenario& s)
{
    StoredPath(s, false);
}

} // namespace

const ScenarioEntry mainScenarios[] = {
    {"window_and_texts", WindowAndTexts},
    {"extract_exits_zero", ExtractExitsZero},
    {"progress_and_status", ProgressAndStatus},
    {"progress_range_16bit", ProgressRange16Bit},
    {"crc_error", CrcError},
    {"bad_header", BadHeader},
    {"mixed_separators", MixedSeparators},
    {"stub_alone", StubAlone},
    {"not_an_archive", NotAnArchive},
    {"stored_path_yes", StoredPathYes},
    {"stored_path_no", StoredPathNo},
    {nullptr, nullptr},
};
