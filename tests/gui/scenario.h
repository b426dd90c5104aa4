// One GUI scenario: a fresh work folder holding the self-extractor made for
// it, the started program, and the checks made on what it shows and does.
// Every check prints its outcome; a scenario passes when none failed.
#pragma once

#include <windows.h>

#include <string>

#include "resources/dialog_ids.h"
#include "tests/gui/win_probe.h"
#include "tools/writer/archive_writer.h"

// Control ids of the program's dialogs.
enum {
    kSourceLine = IDC_SOURCE_LINE,
    kStatusLine = IDC_STATUS_LINE,
    kProgressBar = IDC_PROGRESS_BAR,
    kDestinationLine = IDC_DESTINATION_LINE,
    kFolderButton = IDC_CHOOSE_FOLDER,
    kExtractButton = IDC_EXTRACT,
    kAboutButton = IDC_ABOUT,
    kHiddenCancelButton = IDC_HIDDEN_CANCEL,
    kReplaceText = IDC_REPLACE_TEXT,
    kReplaceIcon = IDC_REPLACE_ICON,
    kReplaceYes = IDC_REPLACE_YES,
    kReplaceNo = IDC_REPLACE_NO,
    kReplaceAll = IDC_REPLACE_ALL,
    kMessageBoxText = 0xFFFF,
};

extern const char kReplaceTitle[];
extern const char kMainTitle[];

class Scenario {
public:
    // The scenario's files go to a fresh folder beside the driver, or to
    // `inFolder` when one is given (kept as it is: a screenshot shows the
    // program where a user would have saved it).
    Scenario(const std::string& name, const std::string& stubPath, const std::string& markerPath,
             const std::string& inFolder = std::string());
    ~Scenario();

    // ---- checks ----
    bool Check(bool ok, const std::string& what);
    bool CheckText(const std::string& actual, const std::string& expected, const std::string& what);
    bool CheckNumber(long long actual, long long expected, const std::string& what);

    // ---- fixtures ----
    std::string Path(const std::string& relative) const { return folder + "\\" + relative; }
    bool WriteFile(const std::string& path, const std::string& content);
    bool ReadFile(const std::string& path, std::string& content);
    // The file's bytes, or "(missing)".
    std::string Content(const std::string& path);
    bool Exists(const std::string& path);
    // The stub with `writer`'s archive appended, as setup.exe in the folder.
    bool MakeSelfExtractor(ArchiveWriter& writer);
    // The stub followed by `tail` copies of `fill` and no archive.
    bool MakeBareStub(size_t tail, char fill);
    std::string MarkerBytes();

    // ---- the program ----
    // setup.exe, started in the folder with `arguments` after its name.
    bool Launch(const std::string& arguments = "");
    // Waits for the main window and its dialog; false (and a failed check)
    // when they do not come.
    bool WaitForMain();
    HWND WaitForBox(const char* title, DWORD timeoutMs = 10000);
    // Presses a button of a box or dialog and waits until it has closed.
    bool Answer(HWND box, int buttonId, const std::string& what);
    // Checks that the program ends with exit code 0.
    bool ExpectExit();
    // Checks that no box with this title (any box: null) shows up until the
    // program ends, and that it ends with 0.
    bool ExpectEndWithoutBox(const char* title);

    std::string name;
    std::string folder;
    std::string stubPath;
    std::string markerPath;
    StartedProgram program;
    HWND mainWindow = nullptr;
    HWND mainDialog = nullptr;
    int failures = 0;
};

typedef void (*ScenarioFunction)(Scenario& s);

struct ScenarioEntry {
    const char* name;
    ScenarioFunction run;
};

// The tables of the scenario files.
extern const ScenarioEntry mainScenarios[];
extern const ScenarioEntry replaceScenarios[];
extern const ScenarioEntry configurationScenarios[];
extern const ScenarioEntry chooserScenarios[];
extern const ScenarioEntry volumeScenarios[];
extern const ScenarioEntry plantingScenarios[];
extern const ScenarioEntry switchScenarios[];
extern const ScenarioEntry responsiveScenarios[];
extern const ScenarioEntry languageScenarios[];
extern const ScenarioEntry startScenarios[];
extern const ScenarioEntry installerScenarios[];

Bytes TextBytes(const std::string& text);
// Deletes a folder and everything in it, read-only files included.
void RemoveTree(const std::string& path);
// Opens the folder chooser, selects `folderName` (a folder that exists in the
// scenario's folder) in its list, confirms, and checks that the destination
// line and the extraction follow the choice.
void ChooseFolderThroughList(Scenario& s, const std::string& folderName);
