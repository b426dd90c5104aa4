// Libraries planted beside the program. Copies of planted_library.dll sit in
// the program's folder (also its current folder) under system libraries'
// names; each copy leaves NAME.loaded beside itself when a process loads it.
// Faults caught: a library imported, or loaded by name with the default
// search order (the application folder first), by the stub or by the file
// dialog's late loads; a narrowing of the search that does not work.
#include <windows.h>

#include <tlhelp32.h>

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
        ok &= s.Check(CopyFileA(planted.c_str(), s.Path(name).c_str(), FALSE) != 0,
                      std::string("planted ") + name);
    }
    for (const char* name : kBuiltinNames) {
        ok &= s.Check(CopyFileA(planted.c_str(), s.Path(name).c_str(), FALSE) != 0,
                      std::string("planted ") + name);
    }
    return ok;
}

// Runs library_probe from the scenario's folder on every planted name;
// false when it did not run or did not load them all.
bool RunProbe(Scenario& s, const std::string& option)
{
    const std::string probe = s.Path("probe.exe");
    if (!PlantAll(s) ||
        !s.Check(CopyFileA(BesideDriver("library_probe.exe").c_str(), probe.c_str(), FALSE) != 0,
                 "probe copied")) {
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
                         sizeof kShownNames / sizeof *kShownNames +
                             sizeof kBuiltinNames / sizeof *kBuiltinNames,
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
        s.Check(s.Exists(Marker(s, name)),
                std::string("the default search loaded the planted ") + name);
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

// The path of the module `name` in the process, or "" when it has none.
std::string ModulePath(DWORD processId, const char* name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return "";
    }
    std::string path;
    MODULEENTRY32 module = {};
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(snapshot, &module); more;
         more = Module32Next(snapshot, &module)) {
        if (lstrcmpiA(module.szModule, name) == 0) {
            path = module.szExePath;
        }
    }
    CloseHandle(snapshot);
    return path;
}

bool Contains(std::string text, std::string part)
{
    CharLowerA(&text[0]);
    CharLowerA(&part[0]);
    return text.find(part) != std::string::npos;
}

// Wine serves comctl32 from its builtin copy whatever the folders hold,
// unless told to prefer a native one: then a load by name that searches the
// program's folder takes the planted copy. The control proves that with the
// probe; the stub, which asks for version 6 through its manifest, must get
// the side-by-side copy and never load the planted one.
// Fault caught: the common controls loaded by a name that the search can
// satisfy from the program's folder (by name before the search is narrowed,
// or without the manifest's redirection to the side-by-side store).
void PreferNativeComctl32(const char* program, bool prefer)
{
    const std::string key =
        std::string("Software\\Wine\\AppDefaults\\") + program + "\\DllOverrides";
    if (prefer) {
        RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "comctl32", REG_SZ, "native,builtin", 15);
    } else {
        RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    }
}

void PlantedComctl32PreferredNative(Scenario& s)
{
    // Wine's own overrides, for these two programs only.
    PreferNativeComctl32("probe.exe", true);
    PreferNativeComctl32("setup.exe", true);
    const std::string planted = BesideDriver("planted_library.dll");
    const std::string marker = Marker(s, "comctl32.dll");
    const std::string probe = s.Path("probe.exe");
    const std::string probeSource = BesideDriver("library_probe.exe");
    if (s.Check(CopyFileA(planted.c_str(), s.Path("comctl32.dll").c_str(), FALSE) != 0,
                "planted comctl32.dll") &&
        s.Check(CopyFileA(probeSource.c_str(), probe.c_str(), FALSE) != 0, "probe copied") &&
        s.Check(StartProgram(probe, s.folder, s.program, "comctl32.dll"), "probe started")) {
        s.CheckNumber(WaitForExit(s.program, 20000), 1, "libraries the probe loaded");
        s.Check(s.Exists(marker), "control: the default search loaded the planted comctl32.dll");
        DeleteFileA(marker.c_str());
    }
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (s.MakeSelfExtractor(writer) && s.Launch() && s.WaitForMain()) {
        const std::string loaded = ModulePath(s.program.info.dwProcessId, "comctl32.dll");
        printf("note: the stub's comctl32.dll is %s\n", loaded.c_str());
        s.Check(Contains(loaded, "\\winsxs\\") && Contains(loaded, "common-controls"),
                "comctl32 version 6 from the side-by-side store");
        ClickItem(s.mainDialog, kExtractButton);
        s.ExpectExit();
        s.Check(s.Exists(s.Path("lisez-moi.txt")), "extracted");
    }
    s.Check(!s.Exists(marker), "planted comctl32.dll not loaded by the stub");
    PreferNativeComctl32("probe.exe", false);
    PreferNativeComctl32("setup.exe", false);
}

} // namespace

const ScenarioEntry plantingScenarios[] = {
    {"planted_libraries_control", Control},
    {"planted_libraries_restricted", Restricted},
    {"planted_libraries_ignored", Ignored},
    {"planted_comctl32_preferred_native", PlantedComctl32PreferredNative},
    {nullptr, nullptr},
};
