// The configuration string and the run step. Faults caught: automatic mode
// that waits for input or does not end; the {TEMP} and {DEFAULT} markers
// resolved wrongly; title and about text not applied; a configuration of
// three fields applied anyway; an empty field kept instead of vanishing;
// the command run with five fields, run without asking, run after "No", run
// after a failed extraction, run outside the destination folder; the "Open
// File Error" box missing or worded differently; a program named with a space
// and without ".exe" cut at its first space.
#include <algorithm>

#include "tests/gui/scenario.h"

namespace {

bool MakeAndLaunch(Scenario& s, const std::string& comment, bool withMarker)
{
    ArchiveWriter writer;
    writer.mainHeader.comment = comment;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (withMarker) {
        writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
    }
    return s.MakeSelfExtractor(writer) && s.Launch();
}

// The marker program writes its working folder and command line.
void ExpectMarker(Scenario& s, const std::string& folder, const std::string& argument,
                  const std::string& program = "marker.exe")
{
    const std::string marker = folder + "\\marker.txt";
    const DWORD start = GetTickCount();
    std::string content;
    // The marker may still be writing its two lines when the file appears.
    while ((!s.ReadFile(marker, content) || std::count(content.begin(), content.end(), '\n') < 2) &&
           GetTickCount() - start < 10000) {
        Sleep(100);
    }
    if (!s.Check(s.Exists(marker) && s.ReadFile(marker, content), "the command was started")) {
        return;
    }
    // The program is quoted, so that a folder with spaces cannot be cut.
    s.CheckText(content, folder + "\n\"" + folder + "\\" + program + "\" " + argument + "\n",
                "working folder and command line");
}

void ExpectNoMarker(Scenario& s)
{
    Sleep(1500);
    s.Check(!s.Exists(s.Path("marker.txt")), "the command was not started");
}

void Automatic(Scenario& s)
{
    if (!MakeAndLaunch(s, "@@yes|{DEFAULT}|Titre|A propos", false)) {
        return;
    }
    // Nothing is pressed.
    s.ExpectEndWithoutBox(nullptr);
    s.Check(s.Exists(s.Path("lisez-moi.txt")), "extracted into the program's folder");
}

void TempTitleAbout(Scenario& s)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string destination = std::string(temp) + "mrv-gui-scenario";
    // The comment's bare line feed reaches the box as CR LF.
    const std::string about = "Fait par l'\351quipe\nen 2026";
    if (!MakeAndLaunch(s, "@@no|{TEMP}mrv-gui-scenario|Mon titre|" + about, false) ||
        !s.WaitForMain()) {
        return;
    }
    s.CheckText(WindowText(s.mainWindow), "Mon titre", "window title");
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), destination,
                "destination under the temporary folder");
    s.Check(IsWindowEnabled(GetDlgItem(s.mainDialog, kAboutButton)) != 0, "about button enabled");
    ClickItem(s.mainDialog, kAboutButton);
    HWND box = s.WaitForBox("A Propos de");
    if (box != nullptr) {
        s.CheckText(ItemText(box, kMessageBoxText), "Fait par l'\351quipe\r\nen 2026",
                    "about text");
        s.Answer(box, IDOK, "about box closed");
    }
    s.Check(WaitForExit(s.program, 300) == STILL_ACTIVE, "the about box does not end the program");
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectExit();
    const std::string extracted = destination + "\\lisez-moi.txt";
    s.Check(s.Exists(extracted), "extracted into " + destination);
    DeleteFileA(extracted.c_str());
    RemoveDirectoryA(destination.c_str());
}

void ThreeFields(Scenario& s)
{
    if (!MakeAndLaunch(s, "@@yes|C:\\ailleurs|Titre", false) || !s.WaitForMain()) {
        return;
    }
    s.Check(WaitForExit(s.program, 1500) == STILL_ACTIVE, "no automatic extraction");
    s.CheckText(WindowText(s.mainWindow), kMainTitle, "default title");
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), s.folder, "default destination");
    s.Check(!IsWindowEnabled(GetDlgItem(s.mainDialog, kAboutButton)), "about button disabled");
    PostMessageA(s.mainWindow, WM_CLOSE, 0, 0);
    s.ExpectExit();
    s.Check(!s.Exists(s.Path("lisez-moi.txt")), "nothing extracted");
}

void FiveFields(Scenario& s)
{
    if (MakeAndLaunch(s, "@@yes|{DEFAULT}|Titre|A propos|marker.exe cinq", true)) {
        s.ExpectEndWithoutBox(nullptr);
        s.Check(s.Exists(s.Path("marker.exe")), "extracted");
        ExpectNoMarker(s);
    }
}

void SixFieldsAutomatic(Scenario& s)
{
    if (MakeAndLaunch(s, "@@yes|{DEFAULT}|Titre|A propos|marker.exe six|Lancer ?", true)) {
        s.ExpectEndWithoutBox(nullptr);
        ExpectMarker(s, s.folder, "six");
    }
}

// A damaged entry after the program to run: the program is there, but the
// extraction failed, so it is not started (automatic mode asks nothing).
void SixFieldsAutomaticAfterDamage(Scenario& s)
{
    ArchiveWriter writer;
    writer.mainHeader.comment = "@@yes|{DEFAULT}|Titre|A propos|marker.exe six|Lancer ?";
    writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
    WriterEntry damaged = StoredEntry("donnees.txt", TextBytes("contenu"));
    damaged.useCrc = true;
    damaged.crc = WriterCrc32(damaged.data) ^ 1;
    writer.Add(damaged);
    if (!s.MakeSelfExtractor(writer) || !s.Launch()) {
        return;
    }
    HWND box = s.WaitForBox("Warning");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), "donnees.txt Erreur CRC !", "CRC box text");
    s.Answer(box, IDOK, "CRC box answered");
    s.ExpectEndWithoutBox(nullptr);
    s.Check(s.Exists(s.Path("marker.exe")), "the program was extracted");
    ExpectNoMarker(s);
}

void SixFieldsQuestion(Scenario& s, bool yes)
{
    if (!MakeAndLaunch(s,
                       "@@no|{DEFAULT}|Titre|A propos|marker.exe " +
                           std::string(yes ? "oui" : "non") + "|Lancer le programme ?",
                       true) ||
        !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Quillmont");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), "Lancer le programme ?", "question text");
    s.CheckText(ItemText(s.mainDialog, kStatusLine), "",
                "status line cleared after a successful run");
    s.Answer(box, yes ? IDYES : IDNO, yes ? "answered Yes" : "answered No");
    s.ExpectExit();
    if (yes) {
        ExpectMarker(s, s.folder, "oui");
    } else {
        ExpectNoMarker(s);
    }
}

void SixFieldsYes(Scenario& s)
{
    SixFieldsQuestion(s, true);
}

void SixFieldsNo(Scenario& s)
{
    SixFieldsQuestion(s, false);
}

// "||" gives no empty field: every field after it moves forward by one.
void EmptyFieldVanishes(Scenario& s)
{
    if (!MakeAndLaunch(s, "@@no||Titre|A propos|marker.exe|Question ?", true) || !s.WaitForMain()) {
        return;
    }
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), "Titre",
                "destination from the title field");
    s.CheckText(WindowText(s.mainWindow), "A propos", "title from the about field");
    ClickItem(s.mainDialog, kAboutButton);
    HWND box = s.WaitForBox("A Propos de");
    if (box != nullptr) {
        s.CheckText(ItemText(box, kMessageBoxText), "marker.exe",
                    "about text from the command field");
        s.Answer(box, IDOK, "about box closed");
    }
    ClickItem(s.mainDialog, kExtractButton);
    // Five fields are left: no question, nothing started.
    s.ExpectEndWithoutBox(nullptr);
    s.Check(s.Exists(s.Path("Titre\\lisez-moi.txt")),
            "extracted into the folder named by the title field");
    ExpectNoMarker(s);
}

void OpenFileError(Scenario& s)
{
    if (!MakeAndLaunch(s, "@@yes|{DEFAULT}|Titre|A propos|absent.exe|Lancer ?", false)) {
        return;
    }
    HWND box = s.WaitForBox("Open File Error");
    if (box == nullptr) {
        return;
    }
    s.CheckText(ItemText(box, kMessageBoxText), "The file does not exist.", "error text");
    s.Answer(box, IDOK, "error box answered");
    s.ExpectExit();
}

// The command names the program without ".exe" and with a space in its
// name, as Windows would read it: not cut at the space. Its first word must
// not be "Setup": "Setup" with ".exe" is the self-extractor itself, which
// Windows' rule finds first, as the unquoted line would.
void ProgramNameWithSpace(Scenario& s)
{
    ArchiveWriter writer;
    writer.mainHeader.comment = "@@yes|{DEFAULT}|Titre|A propos|Install Wizard /quiet|Lancer ?";
    writer.Add(StoredEntry("Install Wizard.exe", TextBytes(s.MarkerBytes())));
    if (s.MakeSelfExtractor(writer) && s.Launch()) {
        s.ExpectEndWithoutBox(nullptr);
        ExpectMarker(s, s.folder, "/quiet", "Install Wizard.exe");
    }
}

} // namespace

const ScenarioEntry configurationScenarios[] = {
    {"config_automatic", Automatic},
    {"config_temp_title_about", TempTitleAbout},
    {"config_three_fields", ThreeFields},
    {"config_five_fields", FiveFields},
    {"config_six_automatic", SixFieldsAutomatic},
    {"config_six_automatic_damaged", SixFieldsAutomaticAfterDamage},
    {"config_six_question_yes", SixFieldsYes},
    {"config_six_question_no", SixFieldsNo},
    {"config_empty_field", EmptyFieldVanishes},
    {"config_open_file_error", OpenFileError},
    {"config_program_name_with_space", ProgramNameWithSpace},
    {nullptr, nullptr},
};
