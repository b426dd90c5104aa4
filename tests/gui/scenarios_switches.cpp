// The switches a script starts the self-extractor with (/S, /D=, /Y, /N, /?)
// and the exit codes it then ends with. Faults caught: a silent run that
// shows a window or a box, or waits for an answer; an existing file replaced
// without /Y, or kept with it; /D= ignored, cut at a blank, or losing to the
// configuration string; a CRC mismatch, a refused name or a kept file ending
// with 0, a missing archive or an impossible destination with less than 2;
// an unknown switch obeyed as no switch (extracting); the next header looked
// for inside the bytes a compressed entry's stored size holds after its coded
// stream, in one file or across volumes; the configured program
// started under /N, or started in silence when it should have asked; the
// switches box missing.
#include <cstdio>

#include "tests/gui/scenario.h"

namespace {

const char kKeptText[] = "ancien";

struct VisibleSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchVisible(HWND window, LPARAM data)
{
    VisibleSearch* search = reinterpret_cast<VisibleSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Runs `exe` with `arguments` and waits for its end, checking all along that
// it shows no window; the exit code (STILL_ACTIVE when it did not end).
DWORD RunWithoutWindow(Scenario& s, const std::string& exe, const std::string& folder,
                       const std::string& arguments)
{
    StartedProgram program;
    if (!s.Check(StartProgram(exe, folder, program, arguments), "started with " + arguments)) {
        return STILL_ACTIVE;
    }
    const DWORD start = GetTickCount();
    DWORD code = STILL_ACTIVE;
    while ((code = WaitForExit(program, 50)) == STILL_ACTIVE && GetTickCount() - start < 20000) {
        VisibleSearch search = {program.info.dwProcessId, nullptr};
        EnumWindows(MatchVisible, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            s.Check(false, "no window shown, but \"" + WindowText(search.found) + "\" was");
            break;
        }
    }
    KillProgram(program);
    return code;
}

bool WriteSelfExtractor(Scenario& s, ArchiveWriter& writer, const std::string& path)
{
    std::string stub;
    if (!s.Check(s.ReadFile(s.stubPath, stub), "stub read")) {
        return false;
    }
    writer.prefix = TextBytes(stub);
    return s.Check(writer.WriteFile(path), "self-extractor written: " + path);
}

// The archive as volumes beside `path`, cut at `cuts`.
bool WriteVolumes(Scenario& s, ArchiveWriter& writer, const std::string& path,
                  const std::vector<VolumeCut>& cuts)
{
    std::string stub;
    std::vector<Bytes> volumes;
    if (!s.Check(s.ReadFile(s.stubPath, stub), "stub read")) {
        return false;
    }
    writer.prefix = TextBytes(stub);
    if (!s.Check(writer.BuildVolumesAt(cuts, volumes), "volumes built")) {
        return false;
    }
    const std::vector<std::string> paths = VolumePaths(path, volumes.size());
    for (size_t i = 0; i < volumes.size() && i < paths.size(); ++i) {
        if (!s.WriteFile(paths[i], std::string(volumes[i].begin(), volumes[i].end()))) {
            return false;
        }
    }
    return s.Check(paths.size() == volumes.size(), "volumes written: " + path);
}

enum Archive {
    TwoFiles,
    DamagedFirst,
    EscapingName,
    StoredPath,
    // A compressed entry whose stored size holds 40,000 bytes after its coded
    // stream: more than the decoder's one chunk.
    FramedFirst,
    // The same entry over three volumes, its rest beyond the volume where
    // the decoder is done.
    FramedFirstInVolumes,
    NoArchive
};

void AddArchive(ArchiveWriter& writer, Archive archive, const std::string& folder)
{
    switch (archive) {
    case TwoFiles:
        break;
    case DamagedFirst: {
        WriterEntry damaged = StoredEntry("abime.txt", TextBytes("abime"));
        damaged.useCrc = true;
        damaged.crc = WriterCrc32(damaged.data) ^ 1;
        writer.Add(damaged);
        break;
    }
    case EscapingName:
        writer.Add(StoredEntry("..\\dehors.txt", TextBytes("dehors")));
        break;
    case StoredPath:
        // A rooted name: without the user's yes it lands under the destination.
        writer.Add(StoredEntry(folder + "\\absolu\\x.txt", TextBytes("x")));
        break;
    case FramedFirst:
    case FramedFirstInVolumes: {
        WriterEntry framed = CompressedEntry("cadre.txt", TextBytes(std::string(3000, 'c')), 6, 1);
        framed.storedTail = Bytes(40000, 0x5A);
        writer.Add(framed);
        break;
    }
    case NoArchive:
        return;
    }
    writer.Add(StoredEntry("a.txt", TextBytes("nouveau")));
    writer.Add(StoredEntry("sous\\b.txt", TextBytes("b")));
}

void Silent(Scenario& s)
{
    struct Case {
        const char* name;
        Archive archive;
        bool existing;         // a.txt is there before, with kKeptText
        std::string arguments; // {} stands for the case's folder
        DWORD exitCode;
        const char* aContent; // a.txt afterwards, in the destination
        bool bExtracted;      // sous\b.txt afterwards
        const char* where;    // the destination below the case's folder, "" for itself
    } cases[] = {
        {"plain", TwoFiles, false, "/S", 0, "nouveau", true, ""},
        {"kept", TwoFiles, true, "/S", 1, kKeptText, true, ""},
        {"replaced", TwoFiles, true, "-s /y", 0, "nouveau", true, ""},
        {"repeated", TwoFiles, true, "/S /S /Y /y", 0, "nouveau", true, ""},
        {"destination", TwoFiles, false, "/S /D={}\\Mon dossier\\cible", 0, "nouveau", true,
         "Mon dossier\\cible"},
        {"quoted", TwoFiles, false, "/S /D=\"{}\\Mon dossier\"", 0, "nouveau", true, "Mon dossier"},
        // The run ends at the damaged entry, before a.txt.
        {"crc", DamagedFirst, false, "/S", 1, "(missing)", false, ""},
        {"refused", EscapingName, false, "/S", 1, "nouveau", true, ""},
        {"stored_path", StoredPath, false, "/S", 0, "nouveau", true, ""},
        {"framed", FramedFirst, false, "/S", 0, "nouveau", true, ""},
        {"framed_volumes", FramedFirstInVolumes, false, "/S", 0, "nouveau", true, ""},
        {"no_archive", NoArchive, false, "/S", 2, "(missing)", false, ""},
        {"blocked", TwoFiles, false, "/S /D={}\\setup.exe\\x", 2, "(missing)", false,
         "setup.exe\\x"},
        {"unknown", TwoFiles, false, "/S /X", 2, "(missing)", false, ""},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        CreateDirectoryA(folder.c_str(), nullptr);
        ArchiveWriter writer;
        AddArchive(writer, c.archive, folder);
        if (c.archive == NoArchive) {
            std::string stub;
            s.ReadFile(s.stubPath, stub);
            s.WriteFile(folder + "\\setup.exe", stub + std::string(4096, 'x'));
        } else if (c.archive == FramedFirstInVolumes) {
            if (!WriteVolumes(s, writer, folder + "\\setup.exe", {{0, 20000}, {0, 36000}})) {
                continue;
            }
        } else if (!WriteSelfExtractor(s, writer, folder + "\\setup.exe")) {
            continue;
        }
        if (c.existing) {
            s.WriteFile(folder + "\\a.txt", kKeptText);
        }
        std::string arguments = c.arguments;
        const size_t mark = arguments.find("{}");
        if (mark != std::string::npos) {
            arguments.replace(mark, 2, folder);
        }
        const std::string destination = c.where[0] != 0 ? folder + "\\" + c.where : folder;
        s.CheckNumber(RunWithoutWindow(s, folder + "\\setup.exe", folder, arguments), c.exitCode,
                      std::string(c.name) + ": exit code");
        s.CheckText(s.Content(destination + "\\a.txt"), c.aContent,
                    std::string(c.name) + ": a.txt");
        s.Check(s.Exists(destination + "\\sous\\b.txt") == c.bExtracted,
                std::string(c.name) + ": sous\\b.txt " +
                    (c.bExtracted ? "extracted" : "not extracted"));
        if (c.archive == EscapingName) {
            s.Check(!s.Exists(s.Path("dehors.txt")), "refused: nothing outside the destination");
        }
        if (c.archive == StoredPath) {
            s.Check(!s.Exists(folder + "\\absolu\\x.txt") &&
                        s.Exists(destination + "\\" + (folder + "\\absolu\\x.txt").substr(3)),
                    "stored_path: the rooted name under the destination (no question, no)");
        }
        if (c.where[0] != 0) {
            s.Check(!s.Exists(folder + "\\a.txt"),
                    std::string(c.name) + ": nothing beside the program");
        }
    }
}

// The run step under switches: the configured program starts in silence only
// in automatic mode, and never under /N.
void RunAfter(Scenario& s)
{
    struct Case {
        const char* name;
        const char* mode; // field 0 of the configuration string
        const char* arguments;
        bool started;
    } cases[] = {
        {"automatic", "yes", "/S", true},
        {"automatic_extract_only", "yes", "-S -N", false},
        {"question", "no", "/S", false},
    };
    for (const Case& c : cases) {
        printf("-- case %s\n", c.name);
        const std::string folder = s.Path(c.name);
        CreateDirectoryA(folder.c_str(), nullptr);
        ArchiveWriter writer;
        writer.mainHeader.comment =
            std::string("@@") + c.mode + "|{DEFAULT}|Titre|A propos|marker.exe|Lancer ?";
        writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
        writer.Add(StoredEntry("marker.exe", TextBytes(s.MarkerBytes())));
        if (!WriteSelfExtractor(s, writer, folder + "\\setup.exe")) {
            continue;
        }
        s.CheckNumber(RunWithoutWindow(s, folder + "\\setup.exe", folder, c.arguments), 0,
                      std::string(c.name) + ": exit code");
        s.Check(s.Exists(folder + "\\lisez-moi.txt"), std::string(c.name) + ": extracted");
        const std::string marker = folder + "\\marker.txt";
        const DWORD start = GetTickCount();
        while (c.started && !s.Exists(marker) && GetTickCount() - start < 10000) {
            Sleep(100);
        }
        if (!c.started) {
            Sleep(1000);
        }
        s.Check(s.Exists(marker) == c.started,
                std::string(c.name) +
                    (c.started ? ": the program was started" : ": nothing was started"));
    }
}

// /? shows the switches and extracts nothing; an unknown switch without /S
// shows the same box and ends with 2.
void HelpBox(Scenario& s)
{
    struct Case {
        const char* arguments;
        DWORD exitCode;
    } cases[] = {{"/?", 0}, {"-x", 2}};
    ArchiveWriter writer;
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer)) {
        return;
    }
    for (const Case& c : cases) {
        if (!s.Launch(c.arguments)) {
            return;
        }
        HWND box = s.WaitForBox(kMainTitle);
        if (box == nullptr) {
            return;
        }
        const std::string text = ItemText(box, kMessageBoxText);
        s.Check(text.find("/S") != std::string::npos && text.find("/D=") != std::string::npos &&
                    text.find("/Y") != std::string::npos && text.find("/N") != std::string::npos &&
                    text.find("/?") != std::string::npos,
                "the box lists the switches: " + text.substr(0, text.find('\n')));
        s.Answer(box, IDOK, "box closed");
        s.CheckNumber(WaitForExit(s.program, 10000), c.exitCode,
                      std::string(c.arguments) + ": exit code");
        KillProgram(s.program);
        s.Check(!s.Exists(s.Path("lisez-moi.txt")),
                std::string(c.arguments) + ": nothing extracted");
    }
}

// /D= without /S: the dialog shows it, over the configuration's destination,
// and the extraction goes there.
void DestinationInDialog(Scenario& s)
{
    const std::string destination = s.Path("Mon dossier");
    ArchiveWriter writer;
    writer.mainHeader.comment = "@@no|{TEMP}mrv-switches|Titre|A propos";
    writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch("/D=" + destination) || !s.WaitForMain()) {
        return;
    }
    s.CheckText(ItemText(s.mainDialog, kDestinationLine), destination, "destination line");
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectExit();
    s.Check(s.Exists(destination + "\\lisez-moi.txt"), "extracted into the /D= folder");
}

} // namespace

const ScenarioEntry switchScenarios[] = {
    {"switches_silent", Silent},
    {"switches_run_after", RunAfter},
    {"switches_help_box", HelpBox},
    {"switches_destination_in_dialog", DestinationInDialog},
    {nullptr, nullptr},
};
