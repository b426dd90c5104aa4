// Installer mode ("temp wait" in the configuration's seventh field) through
// the real program. Faults caught: a folder that stays after the run, on
// success or after a damaged archive, or because of a read-only file; a
// file in use not tried again, or the run not ending while it stays; the folder of a predictable
// name (the configured {TEMP}setup, made beforehand with a program planted in it) used or run; the
// self-extractor ending before the program, or before a child that the program started and left
// running; the program's exit code lost (3010, with and without switches); a link planted in the
// folder followed by the clean-up into the user's files; a program started after a damaged archive;
// arguments after "--" that reach the program changed; a destination still offered in the window,
// or the question skipped (or a program started under /S without anybody to answer it).
#include <cstdio>

#include "tests/gui/scenario.h"

namespace {

std::string TempFolder()
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    return temp;
}

// The lines of the marker's log, "" when there is none.
std::vector<std::string> LogLines(Scenario& s, const std::string& log)
{
    std::string text;
    std::vector<std::string> lines;
    if (!s.ReadFile(log, text)) {
        return lines;
    }
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Folders under the temporary folder whose names this program's private
// folders take ("mrv" and 16 hexadecimal digits).
std::vector<std::string> PrivateFolders()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((TempFolder() + "mrv*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            strlen(found.cFileName) == 19) {
            names.push_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// Wine removes a Unix link only from the Unix side.
void RemoveUnixLink(const std::string& path)
{
    typedef char*(CDECL * ToUnix)(LPCWSTR);
    ToUnix toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (toUnix == nullptr ||
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) == 0) {
        return;
    }
    char* unix = toUnix(wide);
    if (unix == nullptr) {
        return;
    }
    StartedProgram rm;
    if (StartProgram("Z:\\bin\\rm", ".", rm, unix)) {
        WaitForExit(rm, 10000);
        KillProgram(rm);
    }
    HeapFree(GetProcessHeap(), 0, unix);
}

struct Run {
    DWORD exitCode = STILL_ACTIVE;
    DWORD milliseconds = 0;
    std::vector<std::string> log; // the marker's log
};

// Makes `folder`\setup.exe with the configuration `comment`, the marker
// among its files, and sends the marker's log to `folder`\log.txt. `damaged`
// gives the archive's first entry a wrong CRC.
bool MakeInstaller(Scenario& s, const std::string& folder, const std::string& comment, bool damaged)
{
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string log = folder + "\\log.txt";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("MRV_MARKER_LOG", log.c_str());
    ArchiveWriter writer;
    writer.mainHeader.comment = comment;
    WriterEntry readme = StoredEntry("lisez-moi.txt", TextBytes("bonjour"));
    if (damaged) {
        readme.useCrc = true;
        readme.crc = WriterCrc32(readme.data) ^ 1;
    }
    writer.Add(readme);
    WriterEntry readOnly = StoredEntry("sous\\x.txt", TextBytes("x"));
    readOnly.attributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE;
    writer.Add(readOnly);
    writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
    std::string stub;
    s.ReadFile(s.stubPath, stub);
    writer.prefix = TextBytes(stub);
    return s.Check(writer.WriteFile(folder + "\\setup.exe"), folder + "\\setup.exe written");
}

// Makes setup.exe in a folder of its own with `command` run in automatic
// installer mode, starts it with `arguments` and waits for its end.
Run RunInstaller(Scenario& s, const char* caseName, const std::string& command,
                 const std::string& arguments, bool damaged = false)
{
    Run run;
    const std::string folder = s.Path(caseName);
    if (!MakeInstaller(s, folder,
                       "@@yes|{TEMP}setup|Titre|A propos|" + command + "|Installer ?|temp wait",
                       damaged)) {
        return run;
    }
    StartedProgram program;
    const DWORD start = GetTickCount();
    if (s.Check(StartProgram(folder + "\\setup.exe", folder, program, arguments),
                std::string(caseName) + ": started")) {
        run.exitCode = WaitForExit(program, 60000);
        run.milliseconds = GetTickCount() - start;
        KillProgram(program);
    }
    run.log = LogLines(s, folder + "\\log.txt");
    SetEnvironmentVariableA("MRV_MARKER_LOG", nullptr);
    return run;
}

// The program's folder as the marker logged it: fresh, under the temporary
// folder, gone after the run, and not the predictable one.
void CheckPrivateFolder(Scenario& s, const std::string& what, const Run& run)
{
    if (!s.Check(run.log.size() >= 2, what + ": the program was started")) {
        return;
    }
    const std::string& folder = run.log[0];
    const std::string temp = TempFolder();
    s.Check(folder.compare(0, temp.size(), temp) == 0 && folder.size() == temp.size() + 19 &&
                folder.compare(temp.size(), 3, "mrv") == 0,
            what + ": run from a private folder under " + temp + " (" + folder + ")");
    s.Check(GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES,
            what + ": the folder is gone afterwards");
}

// (1) The exit code of the program is the self-extractor's, with and without
// switches, and the folder is fresh and then gone. A folder of the
// configured (predictable) name waits with a program in it: it is never used.
void ExitCodeAndFolder(Scenario& s)
{
    const std::string predicted = TempFolder() + "setup";
    CreateDirectoryA(predicted.c_str(), nullptr);
    s.WriteFile(predicted + "\\marker.exe", s.MarkerBytes());
    s.WriteFile(predicted + "\\lisez-moi.txt", "d'un autre");
    struct Case {
        const char* name;
        const char* arguments;
    } cases[] = {{"window", ""}, {"silent", "/S"}};
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const size_t before = PrivateFolders().size();
        const Run run = RunInstaller(s, c.name, "marker.exe exit=3010", c.arguments);
        s.CheckNumber(run.exitCode, 3010, std::string(c.name) + ": the program's exit code");
        CheckPrivateFolder(s, c.name, run);
        s.CheckNumber(static_cast<long long>(PrivateFolders().size()),
                      static_cast<long long>(before), std::string(c.name) + ": no folder left");
    }
    s.CheckText(s.Content(predicted + "\\lisez-moi.txt"), "d'un autre",
                "the predictable folder is left alone");
    s.Check(!s.Exists(predicted + "\\marker.txt"), "the program planted there never ran");
    RemoveTree(predicted);
}

// (2) The program starts a child and ends at once; the child ends 3 s later.
// The self-extractor waits for the child too (its job), then removes the
// folder.
void WaitsForChildren(Scenario& s)
{
    const Run run = RunInstaller(s, "child", "marker.exe child=3000", "/S");
    s.CheckNumber(run.exitCode, 0, "exit code");
    const bool childDone = !run.log.empty() && run.log.back() == "child done";
    s.Check(childDone, "the child had ended when the self-extractor ended");
    s.Check(run.milliseconds >= 3000,
            "the wait lasted as long as the child (" + std::to_string(run.milliseconds) + " ms)");
    CheckPrivateFolder(s, "child", run);
}

// (3) The program plants "lien" in its folder: a Unix symbolic link, as made
// from outside Wine, to a folder of the user's with a canary file. The
// clean-up must not follow it. Wine shows such a link to a folder as a
// directory with the reparse-point attribute (0x410) but removes the target
// instead of the link when asked to remove it (an empty one only), and shows
// a link to a file as a plain file: a Windows program cannot remove the link
// itself there. So under Wine the link stays, with the folder that holds it,
// and the run says so (exit code 1 for a program that ended with 0).
void LinkNotFollowed(Scenario& s)
{
    const std::string outside = s.Path("dossier_utilisateur");
    CreateDirectoryA(outside.c_str(), nullptr);
    s.WriteFile(outside + "\\canari.txt", "canari");
    CreateDirectoryA((outside + "\\sous").c_str(), nullptr);
    s.WriteFile(outside + "\\sous\\x.txt", "x de l'utilisateur");
    const Run run = RunInstaller(s, "link", "marker.exe link=" + outside, "/S");
    s.CheckText(s.Content(outside + "\\canari.txt"), "canari", "the canary is intact");
    s.CheckText(s.Content(outside + "\\sous\\x.txt"), "x de l'utilisateur",
                "the user's file of an extracted name is intact");
    if (!s.Check(run.log.size() >= 2, "the program was started")) {
        return;
    }
    const std::string folder = run.log[0];
    const DWORD link = GetFileAttributesA((folder + "\\lien").c_str());
    printf("Wine shows the link as attributes 0x%lx\n", link);
    s.Check(!s.Exists(folder + "\\lisez-moi.txt") && !s.Exists(folder + "\\sous") &&
                !s.Exists(folder + "\\marker.exe"),
            "everything the run extracted is removed");
    if (link == INVALID_FILE_ATTRIBUTES) {
        // (A platform that removes the link: the folder goes with it.)
        s.CheckNumber(run.exitCode, 0, "exit code");
        s.Check(!s.Exists(folder), "the folder is gone");
    } else {
        s.CheckNumber(run.exitCode, 1, "exit code: the folder was left behind");
        s.Check((link & FILE_ATTRIBUTE_REPARSE_POINT) != 0, "the link is seen as a link");
        RemoveUnixLink(folder + "\\lien");
        // (Wine may tell of rm's end before the link is gone.)
        for (int attempt = 0; attempt < 50 && !RemoveDirectoryA(folder.c_str()); ++attempt) {
            Sleep(100);
        }
    }
}

// (4) A damaged archive in installer mode: nothing starts, no folder stays,
// the exit code is the self-extractor's own.
void DamagedArchive(Scenario& s)
{
    const size_t before = PrivateFolders().size();
    const Run run = RunInstaller(s, "damaged", "marker.exe exit=3010", "/S", true);
    s.CheckNumber(run.exitCode, 1, "exit code of a CRC error");
    s.Check(run.log.empty(), "the program was not started");
    s.CheckNumber(static_cast<long long>(PrivateFolders().size()), static_cast<long long>(before),
                  "no folder left");
}

// (5) What follows "--" reaches the program as it was written: blanks and
// quotes inside arguments, after the command's own argument; "--" also ends
// a /D= path (installer mode then uses that folder and leaves it).
void ArgumentsAfterDashes(Scenario& s)
{
    struct Case {
        const char* name;
        const char* arguments;
        std::vector<std::string> expected; // the marker's arguments
    } cases[] = {
        {"plain", "/S -- /quiet /norestart", {"[un]", "[/quiet]", "[/norestart]"}},
        {"quoted",
         "/S -- \"avec blanc\" \"guillemet \\\"dedans\\\"\" fin",
         {"[un]", "[avec blanc]", "[guillemet \"dedans\"]", "[fin]"}},
        {"after_destination", "/S /D=C:\\mrv installer -- /x", {"[un]", "[/x]"}},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const Run run = RunInstaller(s, c.name, "marker.exe un", c.arguments);
        s.CheckNumber(run.exitCode, 0, std::string(c.name) + ": exit code");
        std::vector<std::string> arguments;
        for (size_t i = 2; i < run.log.size(); ++i) {
            arguments.push_back(run.log[i]);
        }
        std::string shown;
        for (const std::string& a : arguments) {
            shown += a;
        }
        s.Check(arguments == c.expected, std::string(c.name) + ": the program got " + shown);
        if (std::string(c.name) == "after_destination") {
            s.Check(!run.log.empty() && run.log[0] == "C:\\mrv installer",
                    "/D= ends before \"--\"");
            RemoveTree("C:\\mrv installer");
        } else {
            CheckPrivateFolder(s, c.name, run);
        }
    }
}

// (6) Without automatic mode the dialog shows no destination to choose, and
// the question is asked as before: "Oui" runs the program and passes its
// exit code on, "Non" starts nothing; the folder goes either way. Under /S a
// question nobody can answer starts nothing either.
void QuestionInTheWindow(Scenario& s)
{
    struct Case {
        const char* name;
        const char* arguments;
        int answer; // 0: no box expected (/S)
        DWORD exitCode;
        bool started;
    } cases[] = {
        {"yes", "", IDYES, 7, true},
        {"no", "", IDNO, 0, false},
        {"silent", "/S", 0, 0, false},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        const size_t before = PrivateFolders().size();
        if (!MakeInstaller(s, folder,
                           "@@no|{TEMP}setup|Titre|A propos|marker.exe exit=7|Installer ?|temp",
                           false) ||
            !s.Check(StartProgram(folder + "\\setup.exe", folder, s.program, c.arguments),
                     "started")) {
            continue;
        }
        if (c.answer != 0) {
            if (!s.WaitForMain()) {
                continue;
            }
            s.Check(!IsWindowVisible(GetDlgItem(s.mainDialog, kDestinationLine)) &&
                        !IsWindowVisible(GetDlgItem(s.mainDialog, kFolderButton)),
                    std::string(c.name) + ": no destination to choose");
            ClickItem(s.mainDialog, kExtractButton);
            s.Answer(s.WaitForBox("Quillmont"), c.answer, std::string(c.name) + ": answered");
        }
        s.CheckNumber(WaitForExit(s.program, 30000), c.exitCode,
                      std::string(c.name) + ": exit code");
        KillProgram(s.program);
        const std::vector<std::string> log = LogLines(s, folder + "\\log.txt");
        s.Check(log.empty() != c.started,
                std::string(c.name) + (c.started ? ": started" : ": not started"));
        s.CheckNumber(static_cast<long long>(PrivateFolders().size()),
                      static_cast<long long>(before), std::string(c.name) + ": no folder left");
    }
    SetEnvironmentVariableA("MRV_MARKER_LOG", nullptr);
}

// (7) The window closed during the extraction and the stop confirmed: the
// program does not start and the folder, half filled, goes.
void StoppedDuringRun(Scenario& s)
{
    const std::string folder = s.Path("stopped");
    CreateDirectoryA(folder.c_str(), nullptr);
    ArchiveWriter writer;
    writer.mainHeader.comment = "@@no|{TEMP}setup|Titre|A propos|marker.exe|Installer ?|temp";
    writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
    // Several MiB that the decoder takes a while over under Wine.
    Bytes big(6u << 20);
    uint32_t x = 1;
    for (size_t i = 0; i < big.size(); ++i) {
        x = x * 1103515245u + 12345u;
        big[i] = static_cast<uint8_t>('a' + (x >> 16) % 9);
    }
    writer.Add(CompressedEntry("gros.bin", big, 6, 16));
    std::string stub;
    s.ReadFile(s.stubPath, stub);
    writer.prefix = TextBytes(stub);
    const size_t before = PrivateFolders().size();
    SetEnvironmentVariableA("MRV_MARKER_LOG", (folder + "\\log.txt").c_str());
    if (!s.Check(writer.WriteFile(folder + "\\setup.exe"), "written") ||
        !s.Check(StartProgram(folder + "\\setup.exe", folder, s.program), "started") ||
        !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    if (!s.Check(WaitForItemText(s.mainDialog, kStatusLine, "Extraction de gros.bin", 10000),
                 "the big entry under way") ||
        !s.Check(PrivateFolders().size() == before + 1, "the private folder is there meanwhile")) {
        KillProgram(s.program);
        return;
    }
    PostMessageA(s.mainWindow, WM_CLOSE, 0, 0);
    s.Answer(s.WaitForBox("MARVOK"), IDYES, "stop confirmed");
    s.CheckNumber(WaitForExit(s.program, 30000), 0, "exit code without switches");
    KillProgram(s.program);
    // (A question about the program would have kept it from ending.)
    s.Check(LogLines(s, folder + "\\log.txt").empty(), "the program was not started");
    SetEnvironmentVariableA("MRV_MARKER_LOG", nullptr);
    s.CheckNumber(static_cast<long long>(PrivateFolders().size()), static_cast<long long>(before),
                  "no folder left");
}

// (8) A file of the folder still open elsewhere (no sharing) when the
// program ends: the clean-up tries again for a few seconds. Closed within
// them, the folder goes (exit code 0); held longer, it stays, with exit code
// 1 and no box under /S.
void FileInUse(Scenario& s)
{
    struct Case {
        const char* name;
        DWORD holdMs; // from the program's start; it ends after 1.5 s
        DWORD exitCode;
        bool folderGone;
    } cases[] = {{"released", 3500, 0, true}, {"held", 10500, 1, false}};
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        if (!MakeInstaller(
                s, folder,
                "@@yes|{TEMP}setup|Titre|A propos|marker.exe sleep=1500|Installer ?|temp", false) ||
            !s.Check(StartProgram(folder + "\\setup.exe", folder, s.program, "/S"), "started")) {
            continue;
        }
        std::vector<std::string> log;
        const DWORD start = GetTickCount();
        while ((log = LogLines(s, folder + "\\log.txt")).empty() &&
               GetTickCount() - start < 15000) {
            Sleep(20);
        }
        if (!s.Check(!log.empty(), std::string(c.name) + ": the program started")) {
            KillProgram(s.program);
            continue;
        }
        const std::string privateFolder = log[0];
        HANDLE held = CreateFileA((privateFolder + "\\lisez-moi.txt").c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
        s.Check(held != INVALID_HANDLE_VALUE, std::string(c.name) + ": a file held open");
        const DWORD elapsed = GetTickCount() - start;
        const DWORD code = WaitForExit(s.program, c.holdMs > elapsed ? c.holdMs - elapsed : 0);
        CloseHandle(held);
        s.CheckNumber(code == STILL_ACTIVE ? WaitForExit(s.program, 30000) : code, c.exitCode,
                      std::string(c.name) + ": exit code");
        KillProgram(s.program);
        s.Check(
            (GetFileAttributesA(privateFolder.c_str()) == INVALID_FILE_ATTRIBUTES) == c.folderGone,
            std::string(c.name) + (c.folderGone ? ": the folder is gone" : ": the folder stays"));
        if (!c.folderGone) {
            s.Check(s.Exists(privateFolder + "\\lisez-moi.txt") &&
                        !s.Exists(privateFolder + "\\marker.exe"),
                    "only the file in use was left");
            RemoveTree(privateFolder);
        }
    }
    SetEnvironmentVariableA("MRV_MARKER_LOG", nullptr);
}

} // namespace

const ScenarioEntry installerScenarios[] = {
    {"installer_exit_code_and_folder", ExitCodeAndFolder},
    {"installer_waits_for_children", WaitsForChildren},
    {"installer_link_not_followed", LinkNotFollowed},
    {"installer_damaged_archive", DamagedArchive},
    {"installer_arguments_after_dashes", ArgumentsAfterDashes},
    {"installer_question_in_the_window", QuestionInTheWindow},
    {"installer_stopped_during_run", StoppedDuringRun},
    {"installer_file_in_use", FileInUse},
    {nullptr, nullptr},
};
