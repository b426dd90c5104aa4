// Issue 27, what starts and what stays, through the real program. Faults
// caught: a configured program outside the destination started ("..", both
// slashes) instead of a warning; a program the archive holds started when
// this run did not write it (the user's "&Non", /S without /Y), so that a
// file planted under its name runs; the replace box closed from its title bar
// or by WM_CLOSE taken for "&Oui"; a folder entry that makes an existing file
// or folder read-only, hidden or system; one name with a character no
// Windows name holds, or a joined path of 260 bytes, ending the whole run
// instead of being passed over; a truncated archive or a volume not given
// ending a silent run with 1 instead of 2, and every other way a run ends
// with the code docs/stub.md gives it.
#include <cstdio>

#include "resources/strings.h"
#include "tests/gui/scenario.h"

namespace {

// A text of the string table with its %s filled.
std::string TableText(int id, const std::string& argument)
{
    std::string format;
#define MRV_STRING_CASE(symbol, number, where, text, english)                                                              \
    if (number == id)                                                                              \
        format = text;
    MRV_STRING_TABLE(MRV_STRING_CASE)
#undef MRV_STRING_CASE
    const size_t mark = format.find("%s");
    if (mark != std::string::npos) {
        format.replace(mark, 2, argument);
    }
    return format;
}

bool WriteSetup(Scenario& s, ArchiveWriter& writer, const std::string& path)
{
    std::string stub;
    if (!s.Check(s.ReadFile(s.stubPath, stub), "stub read")) {
        return false;
    }
    writer.prefix = TextBytes(stub);
    return s.Check(writer.WriteFile(path), "self-extractor written: " + path);
}

// Starts `exe` in `folder` and returns its exit code (STILL_ACTIVE when it
// did not end), answering every warning box with OK and counting them.
DWORD RunAnsweringWarnings(Scenario& s, const std::string& exe, const std::string& folder,
                           const std::string& arguments, std::vector<std::string>* warnings)
{
    StartedProgram program;
    if (!s.Check(StartProgram(exe, folder, program, arguments),
                 "started " + exe + " " + arguments)) {
        return STILL_ACTIVE;
    }
    const DWORD start = GetTickCount();
    DWORD code = STILL_ACTIVE;
    while ((code = WaitForExit(program, 50)) == STILL_ACTIVE && GetTickCount() - start < 30000) {
        HWND box = WaitForTopWindow(program.info.dwProcessId, "#32770", "Warning", 0);
        if (box != nullptr) {
            if (warnings != nullptr) {
                warnings->push_back(ItemText(box, kMessageBoxText));
            }
            ClickItem(box, IDOK);
            WaitForWindowGone(box, 10000);
        }
    }
    KillProgram(program);
    return code;
}

// The marker program writes marker.txt in its working folder when started.
bool MarkerStarted(Scenario& s, const std::string& folder, bool expected)
{
    const std::string marker = folder + "\\marker.txt";
    const DWORD start = GetTickCount();
    while (expected && !s.Exists(marker) && GetTickCount() - start < 10000) {
        Sleep(100);
    }
    if (!expected) {
        Sleep(1500);
    }
    return s.Exists(marker);
}

DWORD Attributes(const std::string& path)
{
    return GetFileAttributesA(path.c_str());
}

// (1) A command whose program climbs out of the destination starts nothing,
// with a warning; the same under /S, with exit code 1. The program is there,
// beside the destination, and would run.
void RunOutsideDestination(Scenario& s)
{
    struct Case {
        const char* name;
        const char* command; // the program part first
        const char* program; // as the warning names it
        const char* arguments;
    } cases[] = {
        {"parent", "..\\marker.exe un", "..\\marker.exe", ""},
        {"through_a_folder", "sous\\..\\..\\marker.exe deux", "sous\\..\\..\\marker.exe", ""},
        {"slashes", "../marker.exe trois", "../marker.exe", ""},
        {"silent", "..\\marker.exe quatre", "..\\marker.exe", "/S"},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        const std::string destination = folder + "\\dest";
        CreateDirectoryA(folder.c_str(), nullptr);
        s.WriteFile(folder + "\\marker.exe", s.MarkerBytes());
        ArchiveWriter writer;
        writer.mainHeader.comment =
            "@@yes|" + destination + "|Titre|A propos|" + c.command + "|Lancer ?";
        writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
        writer.Add(StoredEntry("sous\\x.txt", TextBytes("x")));
        if (!WriteSetup(s, writer, folder + "\\setup.exe")) {
            continue;
        }
        std::vector<std::string> warnings;
        const bool silent = c.arguments[0] != 0;
        s.CheckNumber(
            RunAnsweringWarnings(s, folder + "\\setup.exe", folder, c.arguments, &warnings),
            silent ? 1 : 0, std::string(c.name) + ": exit code");
        s.Check(s.Exists(destination + "\\lisez-moi.txt"), std::string(c.name) + ": extracted");
        s.Check(!MarkerStarted(s, destination, false) && !s.Exists(folder + "\\marker.txt"),
                std::string(c.name) + ": the program outside the destination was not started");
        if (silent) {
            s.CheckNumber(static_cast<long long>(warnings.size()), 0,
                          std::string(c.name) + ": no box under /S");
        } else if (s.CheckNumber(static_cast<long long>(warnings.size()), 1,
                                 std::string(c.name) + ": one warning")) {
            s.CheckText(warnings[0], TableText(239, c.program),
                        std::string(c.name) + ": the warning");
        }
    }
}

// (2) The archive holds the program and a file of its name is there already:
// only the copy this run wrote starts. "&Non" and /S without /Y keep the
// planted file, which must not run; /S /Y replaces it, and the new copy runs.
void RunOnlyTheWrittenCopy(Scenario& s)
{
    struct Case {
        const char* name;
        const char* arguments;
        bool answerNo; // the window's replace box, answered "&Non"
        DWORD exitCode;
        bool started;
    } cases[] = {
        {"answered_no", "", true, 0, false},
        {"silent_kept", "/S", false, 1, false},
        {"silent_replaced", "/S /Y", false, 0, true},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        CreateDirectoryA(folder.c_str(), nullptr);
        // Planted earlier under the program's name, in {DEFAULT}.
        s.WriteFile(folder + "\\marker.exe", s.MarkerBytes());
        ArchiveWriter writer;
        writer.mainHeader.comment = "@@yes|{DEFAULT}|Titre|A propos|marker.exe deux|Lancer ?";
        writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
        writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
        if (!WriteSetup(s, writer, folder + "\\setup.exe")) {
            continue;
        }
        if (c.answerNo) {
            if (!s.Check(StartProgram(folder + "\\setup.exe", folder, s.program, ""),
                         "program started")) {
                continue;
            }
            s.Answer(s.WaitForBox(kReplaceTitle), kReplaceNo, "marker.exe: \"&Non\"");
            HWND box = s.WaitForBox("Warning");
            if (box != nullptr) {
                s.CheckText(ItemText(box, kMessageBoxText), TableText(238, folder + "\\marker.exe"),
                            "the warning");
                s.Answer(box, IDOK, "warning answered");
            }
            s.ExpectEndWithoutBox(nullptr);
        } else {
            s.CheckNumber(
                RunAnsweringWarnings(s, folder + "\\setup.exe", folder, c.arguments, nullptr),
                c.exitCode, std::string(c.name) + ": exit code");
        }
        s.Check(s.Exists(folder + "\\lisez-moi.txt"), std::string(c.name) + ": extracted");
        s.Check(MarkerStarted(s, folder, c.started) == c.started,
                std::string(c.name) + (c.started ? ": the written copy was started"
                                                 : ": the planted file was not started"));
    }
}

// (3) Closing the replace box with WM_CLOSE is "&Annuler": the file stays,
// the run ends there, and the configured program (automatic mode) does not
// start.
void ReplaceClosedByWmClose(Scenario& s)
{
    ArchiveWriter writer;
    writer.mainHeader.comment = "@@yes|{DEFAULT}|Titre|A propos|marker.exe|Lancer ?";
    writer.Add(StoredEntry("a.txt", TextBytes("nouveau")));
    writer.Add(StoredEntry("b.txt", TextBytes("nouveau")));
    writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
    s.WriteFile(s.Path("a.txt"), "ancien");
    if (!s.MakeSelfExtractor(writer) || !s.Launch()) {
        return;
    }
    HWND dialog = s.WaitForBox(kReplaceTitle);
    if (dialog == nullptr) {
        return;
    }
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    s.Check(WaitForWindowGone(dialog, 10000), "a.txt: the box closed by WM_CLOSE");
    s.ExpectEndWithoutBox(nullptr);
    std::string content;
    s.ReadFile(s.Path("a.txt"), content);
    s.CheckText(content, "ancien", "a.txt after the box was closed");
    s.Check(!s.Exists(s.Path("b.txt")) && !s.Exists(s.Path("marker.exe")),
            "the run ended at a.txt");
    s.Check(!MarkerStarted(s, s.folder, false), "nothing was started");
}

// (4) Folder entries named like an existing file, an existing folder and a
// new folder, all read-only, hidden and system: the file is untouched (a
// warning says why), the existing folder keeps its attributes, the new one
// gets them, and the run goes on.
void FolderEntriesOverTheUsersFiles(Scenario& s)
{
    s.WriteFile(s.Path("plan"), "mien");
    CreateDirectoryA(s.Path("existant").c_str(), nullptr);
    const DWORD rhs = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ArchiveWriter writer;
    writer.Add(DirectoryEntry("plan", 0x10 | rhs));
    writer.Add(DirectoryEntry("existant", 0x10 | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    writer.Add(DirectoryEntry("nouveau", 0x10 | FILE_ATTRIBUTE_HIDDEN));
    writer.Add(StoredEntry("apres.txt", TextBytes("apres")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Warning");
    if (box != nullptr) {
        s.CheckText(ItemText(box, kMessageBoxText), TableText(236, s.Path("plan")),
                    "the warning names the file");
        s.Answer(box, IDOK, "warning answered");
    }
    s.ExpectEndWithoutBox(nullptr);
    std::string content;
    s.ReadFile(s.Path("plan"), content);
    s.CheckText(content, "mien", "the file plan");
    s.Check((Attributes(s.Path("plan")) & (rhs | FILE_ATTRIBUTE_DIRECTORY)) == 0,
            "plan: still a plain file, neither read-only, hidden nor system");
    s.Check((Attributes(s.Path("existant")) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0,
            "the existing folder is neither hidden nor system");
    const DWORD made = Attributes(s.Path("nouveau"));
    s.Check(made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_HIDDEN) != 0,
            "the folder the run made is hidden");
    s.Check(s.Exists(s.Path("apres.txt")), "the run went on");
}

// (5) Names no Windows file can have are passed over one by one, each with
// a warning that names it, and the run goes on.
void BadNamesArePassedOver(Scenario& s)
{
    const std::string longName = std::string(259 - s.folder.size(), 'n');
    const std::vector<std::pair<std::string, int>> names = {
        {"a*b.txt", 230},     {"q?.txt", 230},        {"pipe|.txt", 230}, {"guillemet\".txt", 230},
        {"ctl\x01.txt", 230}, {"sous\\<x>.txt", 230}, {longName, 231},
    };
    ArchiveWriter writer;
    for (const auto& name : names) {
        writer.Add(StoredEntry(name.first, TextBytes("x")));
    }
    writer.Add(StoredEntry("apres.txt", TextBytes("apres")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    for (const auto& name : names) {
        HWND box = s.WaitForBox("Warning");
        if (box == nullptr) {
            return;
        }
        s.CheckText(ItemText(box, kMessageBoxText), TableText(name.second, name.first),
                    "the warning names the entry");
        s.Answer(box, IDOK, "warning answered");
    }
    s.ExpectEndWithoutBox(nullptr);
    s.Check(s.Exists(s.Path("apres.txt")), "the entry after them extracted");
}

// (6) The silent run's exit code for every way a run ends (docs/stub.md).
void ExitCodes(Scenario& s)
{
    enum Kind {
        Clean,
        Kept,
        Crc,
        Refused,
        BadCharacter,
        LongPath,
        FolderOverFile,
        ProgramOutside,
        ProgramKept,
        Truncated,
        VolumeMissing,
        NoArchive,
        Blocked,
        Unknown
    };
    struct Case {
        const char* name;
        Kind kind;
        const char* arguments; // {} stands for the case's folder
        DWORD exitCode;
    } cases[] = {
        {"clean", Clean, "/S", 0},
        {"kept", Kept, "/S", 1},
        {"crc", Crc, "/S", 1},
        {"refused", Refused, "/S", 1},
        {"bad_character", BadCharacter, "/S", 1},
        {"long_path", LongPath, "/S", 1},
        {"folder_over_file", FolderOverFile, "/S", 1},
        {"program_outside", ProgramOutside, "/S", 1},
        {"program_kept", ProgramKept, "/S", 1},
        {"truncated", Truncated, "/S", 2},
        {"volume_missing", VolumeMissing, "/S", 2},
        {"no_archive", NoArchive, "/S", 2},
        {"blocked", Blocked, "/S /D={}\\setup.exe\\x", 2},
        {"unknown", Unknown, "/S /X", 2},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string setup = folder + "\\setup.exe";
        std::string stub;
        s.ReadFile(s.stubPath, stub);
        ArchiveWriter writer;
        switch (c.kind) {
        case Kept:
            s.WriteFile(folder + "\\lisez-moi.txt", "ancien");
            break;
        case Crc: {
            WriterEntry damaged = StoredEntry("abime.txt", TextBytes("abime"));
            damaged.useCrc = true;
            damaged.crc = WriterCrc32(damaged.data) ^ 1;
            writer.Add(damaged);
            break;
        }
        case Refused:
            writer.Add(StoredEntry("..\\dehors.txt", TextBytes("x")));
            break;
        case BadCharacter:
            writer.Add(StoredEntry("a*b.txt", TextBytes("x")));
            break;
        case LongPath:
            writer.Add(StoredEntry(std::string(259 - folder.size(), 'n'), TextBytes("x")));
            break;
        case FolderOverFile:
            s.WriteFile(folder + "\\plan", "mien");
            writer.Add(DirectoryEntry("plan", 0x11));
            break;
        case ProgramOutside:
            writer.mainHeader.comment = "@@yes|" + folder + "\\dest|T|A|..\\marker.exe|Q";
            s.WriteFile(folder + "\\marker.exe", s.MarkerBytes());
            break;
        case ProgramKept:
            writer.mainHeader.comment = "@@yes|{DEFAULT}|T|A|marker.exe|Q";
            s.WriteFile(folder + "\\marker.exe", s.MarkerBytes());
            writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
            break;
        default:
            break;
        }
        writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
        if (c.kind == Truncated || c.kind == VolumeMissing) {
            writer.Add(StoredEntry("gros.bin", TextBytes(std::string(100000, 'g'))));
            writer.Add(StoredEntry("fin.txt", TextBytes("fin")));
        }
        writer.prefix = TextBytes(stub);
        bool written = true;
        if (c.kind == NoArchive) {
            written = s.WriteFile(setup, stub + std::string(4096, 'x'));
        } else if (c.kind == Truncated) {
            Bytes bytes;
            written = writer.Build(bytes);
            bytes.resize(bytes.size() - 50000);
            written = written && s.WriteFile(setup, std::string(bytes.begin(), bytes.end()));
        } else if (c.kind == VolumeMissing) {
            // gros.bin goes on in a volume that is not there.
            std::vector<Bytes> volumes;
            written = writer.BuildVolumesAt({{1, 10000}}, volumes) && volumes.size() == 2 &&
                      s.WriteFile(setup, std::string(volumes[0].begin(), volumes[0].end()));
        } else {
            written = s.Check(writer.WriteFile(setup), "self-extractor written");
        }
        if (!written) {
            continue;
        }
        std::string arguments = c.arguments;
        const size_t mark = arguments.find("{}");
        if (mark != std::string::npos) {
            arguments.replace(mark, 2, folder);
        }
        std::vector<std::string> warnings;
        s.CheckNumber(RunAnsweringWarnings(s, setup, folder, arguments, &warnings), c.exitCode,
                      std::string(c.name) + ": exit code");
        s.CheckNumber(static_cast<long long>(warnings.size()), 0,
                      std::string(c.name) + ": no box under /S");
        if (c.kind == ProgramOutside || c.kind == ProgramKept) {
            s.Check(!MarkerStarted(s, c.kind == ProgramKept ? folder : folder + "\\dest", false),
                    std::string(c.name) + ": nothing was started");
        }
    }
}

} // namespace

const ScenarioEntry startScenarios[] = {
    {"run_outside_destination", RunOutsideDestination},
    {"run_only_written_copy", RunOnlyTheWrittenCopy},
    {"replace_closed_by_wm_close", ReplaceClosedByWmClose},
    {"folder_entries_over_users_files", FolderEntriesOverTheUsersFiles},
    {"bad_names_passed_over", BadNamesArePassedOver},
    {"switches_exit_codes", ExitCodes},
    {nullptr, nullptr},
};
