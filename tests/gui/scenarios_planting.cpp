// Libraries planted beside the program. Copies of planted_library.dll sit in
// the program's folder (also its current folder) under system libraries'
// names; each copy leaves NAME.loaded beside itself when a process loads it.
// Faults caught: a library imported, or loaded by name with the default
// search order (the application folder first), by the stub or by the file
// dialog's late loads; a narrowing of the search that does not work.
#include <windows.h>

#include <cstdio>

#include "tests/gui/scenario.h"

namespace {

// Names Wine's loader takes from the application folder when a program asks
// for them by name (the control below proves it). compstui.dll is among the
// file dialog's late loads.
const char* const kShownNames[] = {"compstui.dll", "dwmapi.dll", "propsys.dll", "userenv.dll"};
// Names the stub's process loads that Wine always serves from its builtin
// copies, even when asked from the application folder: under Wine only the
// import-table check (stub_size_and_imports) guards them.
const char* const kBuiltinNames[] = {"comctl32.dll", "uxtheme.dll", "version.dll", "winspool.drv"};

const char kChooserTitle[] = "Choisissez un r\351pertoire pour extraire vos fichiers";

std::string BesideDriver(const char* file)
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string path = module;
    return path.substr(0, path.find_last_of('\\') + 1) + file;
}

std::string Marker(Scenario& s, const char* name)
{
    return s.Path(std::string(name) + ".loaded");
}

bool PlantAll(Scenario& s)
{
    const std::string planted = BesideDriver("planted_library.dll");
    bool ok = true;
    for (const char* name : kShownNames) {
        ok &= s.Check(CopyFileA(planted.c_str(), s.Path(name).c_str(), FALSE) != 0, std::string("planted ") + name);
    }
    for (const char* name : kBuiltinNames) {
        ok &= s.Check(CopyFileA(planted.c_str(), s.Path(name).c_str(), FALSE) != 0, std::string("planted ") + name);
    }
    return ok;
}

// Runs library_probe from the scenario's folder on every planted name;
// false when it did not run or did not load them all.
bool RunProbe(Scenario& s, const std::string& option)
{
    const std::string probe = s.Path("probe.exe");
    if (!PlantAll(s) ||
        !s.Check(CopyFileA(BesideDriver("library_probe.exe").c_str(), probe.c_str(), FALSE) != 0, "probe copied")) {
        return false;
    }
    std::string arguments = option;
    for (const char* name : kShownNames) {
        arguments += std::string(" ") + name;
    }
    for (const char* name : kBuiltinNames) {
        arguments += std::string(" ") + name;
    }
    if (!s.Check(StartProgram(probe, s.folder, s.program, arguments), "probe started")) {
        return false;
    }
    return s.CheckNumber(WaitForExit(s.program, 20000),
                         sizeof kShownNames / sizeof *kShownNames + sizeof kBuiltinNames / sizeof *kBuiltinNames,
                         "libraries the probe loaded");
}

void CheckNoMarkers(Scenario& s)
{
    for (const char* name : kShownNames) {
        s.Check(!s.Exists(Marker(s, name)), std::string("planted ") + name + " not loaded");
    }
    for (const char* name : kBuiltinNames) {
        s.Check(!s.Exists(Marker(s, name)), std::string("planted ") + name + " not loaded");
    }
}

// Proves that a planted copy shows at all: with the default search order
// the probe gets the copies.
void Control(Scenario& s)
{
    if (!RunProbe(s, "")) {
        return;
    }
    for (const char* name : kShownNames) {
        s.Check(s.Exists(Marker(s, name)), std::string("the default search loaded the planted ") + name);
    }
    for (const char* name : kBuiltinNames) {
        printf("note: the default search loaded %s %s\n", name,
               s.Exists(Marker(s, name)) ? "from the folder" : "from Wine's builtin copy");
    }
}

// The same loads after the stub's narrowing come from the system folder.
void Restricted(Scenario& s)
{
    if (RunProbe(s, "--restricted")) {
        CheckNoMarkers(s);
    }
}

// The stub started among planted copies opens the folder chooser (the file
// dialog loads many libraries late), extracts, and loads none of them.
void Ignored(Scenario& s)
{
    if (!PlantAll(s)) {
        return;
    }
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kFolderButton);
    HWND chooser = s.WaitForBox(kChooserTitle);
    if (chooser == nullptr) {
        return;
    }
    ClickItem(chooser, IDCANCEL);
    s.Check(WaitForWindowGone(chooser, 10000), "chooser closed by cancel");
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectExit();
    s.Check(s.Exists(s.Path("lisez-moi.txt")), "extracted");
    CheckNoMarkers(s);
}

} // namespace

const ScenarioEntry plantingScenarios[] = {
    {"planted_libraries_control", Control},
    {"planted_libraries_restricted", Restricted},
    {"planted_libraries_ignored", Ignored},
    {nullptr, nullptr},
};
