// Every language, every folder: the self-extractor saved in a folder named in
// Polish, told a Cyrillic destination, reading names of any script, and
// showing its French texts whole whatever the system's code page. These
// scenarios run in the driver built with the UTF-8 manifest, so that its own
// paths and the texts it reads back are UTF-8 like the program's.
// Faults caught: a best-fit look-alike of the program's path ("Gosc" for
// "Gość") that opens nothing; /D= or the chooser's folder turned into a
// look-alike that gets created; names taken in the wrong code page, or a
// name that does not convert guessed at instead of refused, or ending the
// run; accents lost from the dialog's texts under code pages 932 and 1251.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/gui/scenario.h"

namespace {

const char kPolishDownloads[] = "C:\\Użytkownicy\\Gość\\Pobrane";

bool DriverSpeaksUtf8(Scenario& s)
{
    return s.Check(GetACP() == CP_UTF8, "the driver runs with UTF-8 as its code page");
}

// The archive's record of its texts' code page, as the main header's extra
// block carries it: "CP", two bytes of length, the code page.
Bytes CodePageRecord(unsigned codePage)
{
    return Bytes{
        'C', 'P', 2, 0, static_cast<uint8_t>(codePage & 0xFF), static_cast<uint8_t>(codePage >> 8)};
}

bool MakeFolderChain(const std::string& path)
{
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1)) {
        CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The stub as a system before Windows 10 version 1903 runs it: there the
// manifest's UTF-8 setting means nothing. Its value is changed to one that
// means nothing to Wine either (the same length, so the manifest stays whole).
bool AsOnOlderSystem(Scenario& s, std::string& stub)
{
    const std::string setting = ">UTF-8</activeCodePage>";
    const size_t at = stub.find(setting);
    if (!s.Check(at != std::string::npos, "the stub's manifest asks for UTF-8")) {
        return false;
    }
    stub.replace(at + 1, 5, "UTF-0");
    return true;
}

bool WriteSelfExtractorAt(Scenario& s, ArchiveWriter& writer, const std::string& exe,
                          bool olderSystem = false)
{
    std::string stub;
    if (!s.Check(s.ReadFile(s.stubPath, stub), "stub read")) {
        return false;
    }
    if (olderSystem && !AsOnOlderSystem(s, stub)) {
        return false;
    }
    writer.prefix = TextBytes(stub);
    return s.Check(writer.WriteFile(exe), "self-extractor written: " + exe);
}

DWORD RunToEnd(Scenario& s, const std::string& exe, const std::string& folder,
               const std::string& arguments)
{
    if (!s.Check(StartProgram(exe, folder, s.program, arguments), "started: " + arguments)) {
        return STILL_ACTIVE;
    }
    const DWORD code = WaitForExit(s.program, 30000);
    KillProgram(s.program);
    return code;
}

// An archive without the record is in the system's legacy ANSI code page.
// "Données été.txt" in code page 1252.
const char kLegacyFrenchName[] = "Donn\xE9"
                                 "es \xE9t\xE9.txt";

// Saved in C:\Użytkownicy\Gość\Pobrane, the program opens itself and
// extracts beside itself, with and without a window.
void SavedInPolishFolder(Scenario& s)
{
    if (!DriverSpeaksUtf8(s)) {
        return;
    }
    const std::string folder = kPolishDownloads;
    const std::string exe = folder + "\\setup.exe";
    for (bool silent : {true, false}) {
        const std::string how = silent ? "with /S: " : "in the window: ";
        RemoveTree(folder);
        if (!s.Check(MakeFolderChain(folder), how + "folder made: " + folder)) {
            return;
        }
        ArchiveWriter writer;
        writer.Add(StoredEntry(kLegacyFrenchName, TextBytes("été")));
        writer.Add(StoredEntry("lisez-moi.txt", TextBytes("bonjour")));
        if (!WriteSelfExtractorAt(s, writer, exe)) {
            return;
        }
        if (silent) {
            s.CheckNumber(RunToEnd(s, exe, folder, "/S"), 0, how + "exit code");
        } else {
            if (!s.Check(StartProgram(exe, folder, s.program), how + "started") ||
                !s.WaitForMain()) {
                return;
            }
            s.CheckText(ItemText(s.mainDialog, kSourceLine), "setup.exe", how + "source line");
            s.CheckText(ItemText(s.mainDialog, kDestinationLine), folder, how + "destination line");
            ClickItem(s.mainDialog, kExtractButton);
            s.ExpectExit();
        }
        s.CheckText(s.Content(folder + "\\lisez-moi.txt"), "bonjour", how + "lisez-moi.txt");
        s.CheckText(s.Content(folder + "\\Données été.txt"), "été",
                    how + "the 1252 name, in UTF-8 here");
        s.Check(!s.Exists("C:\\Uzytkownicy"), how + "no look-alike folder C:\\Uzytkownicy");
    }
    RemoveTree("C:\\Użytkownicy");
}

// /D= with Polish and Cyrillic folders: the files land exactly there, and
// no look-alike is made.
void CyrillicDestination(Scenario& s)
{
    if (!DriverSpeaksUtf8(s)) {
        return;
    }
    const std::string destination = "C:\\Łódź\\Привет мир\\cel";
    RemoveTree("C:\\Łódź");
    RemoveTree("C:\\Lódz");
    RemoveTree("C:\\Lodz");
    ArchiveWriter writer;
    writer.Add(StoredEntry("a.txt", TextBytes("a")));
    writer.Add(StoredEntry("sous\\b.txt", TextBytes("b")));
    const std::string exe = s.Path("setup.exe");
    if (!WriteSelfExtractorAt(s, writer, exe)) {
        return;
    }
    s.CheckNumber(RunToEnd(s, exe, s.folder, "/S /D=" + destination), 0, "exit code");
    s.CheckText(s.Content(destination + "\\a.txt"), "a", "a.txt in the Cyrillic folder");
    s.CheckText(s.Content(destination + "\\sous\\b.txt"), "b", "sous\\b.txt there too");
    s.Check(!s.Exists("C:\\Lódz") && !s.Exists("C:\\Lodz"), "no look-alike of C:\\Łódź");
    s.Check(!s.Exists(s.Path("a.txt")), "nothing beside the program");
    RemoveTree("C:\\Łódź");
}

void CyrillicChooser(Scenario& s)
{
    if (!DriverSpeaksUtf8(s)) {
        return;
    }
    ChooseFolderThroughList(s, "Папка назначения");
}

// Names of any script, in the code page the archive records; a name that
// does not convert is refused with a warning and the run goes on (as failed).
void ArchiveNames(Scenario& s)
{
    if (!DriverSpeaksUtf8(s)) {
        return;
    }
    struct Name {
        std::string stored;
        const char* shown; // the file made, UTF-8; null: refused
    };
    const struct Case {
        const char* what;
        unsigned codePage; // the record's; 0: no record
        std::vector<Name> names;
        DWORD exitCode;
    } cases[] = {
        {"UTF-8 archive",
         65001,
         {{"日本語\\表示.txt", "日本語\\表示.txt"},
          {"Привет.txt", "Привет.txt"},
          {"\xF0\x9F\x98\x80 emoji.txt", "\xF0\x9F\x98\x80 emoji.txt"}},
         0},
        {"1251 archive on this system",
         1251,
         {{"\xCF\xF0\xE8\xE2\xE5\xF2\\\xEC\xE8\xF0.txt", "Привет\\мир.txt"}},
         0},
        {"932 archive, 0x5C trail bytes",
         932,
         {{"\x95\x5C\\\x95\x5C\x8E\xA6.txt", "表\\表示.txt"}},
         0},
        {"a name not valid in its code page",
         65001,
         {{"bad\xC3(.txt", nullptr}, {"apr\xC3\xA8s.txt", "après.txt"}},
         1},
        {"a surrogate in UTF-8", 65001, {{"\xED\xA0\x80.txt", nullptr}, {"ok.txt", "ok.txt"}}, 1},
        {"a byte sequence invalid in 932",
         932,
         {{"\x81\x20x.txt", nullptr}, {"ok.txt", "ok.txt"}},
         1},
    };
    const std::string exe = s.Path("setup.exe");
    int index = 0;
    for (const Case& c : cases) {
        const std::string destination = s.Path("out" + std::to_string(index++));
        ArchiveWriter writer;
        if (c.codePage != 0) {
            writer.mainHeader.extraBlock = CodePageRecord(c.codePage);
        }
        for (const Name& name : c.names) {
            writer.Add(StoredEntry(name.stored, TextBytes("data")));
        }
        if (!WriteSelfExtractorAt(s, writer, exe)) {
            return;
        }
        const std::string what = std::string(c.what) + ": ";
        s.CheckNumber(RunToEnd(s, exe, s.folder, "/S /D=" + destination), c.exitCode,
                      what + "exit code");
        for (const Name& name : c.names) {
            if (name.shown != nullptr) {
                s.CheckText(s.Content(destination + "\\" + name.shown), "data", what + name.shown);
            }
        }
        // Whatever the refused names would have become, nothing else is there.
        size_t found = 0;
        WIN32_FIND_DATAA item;
        HANDLE search = FindFirstFileA((destination + "\\*").c_str(), &item);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                found += item.cFileName[0] != '.';
            } while (FindNextFileA(search, &item));
            FindClose(search);
        }
        size_t tops = 0;
        for (const Name& name : c.names) {
            tops += name.shown != nullptr;
        }
        s.CheckNumber(static_cast<long long>(found), static_cast<long long>(tops),
                      what + "items in the destination");
    }

    // In the window, the refusal is a warning that names the entry's bytes.
    ArchiveWriter writer;
    writer.mainHeader.extraBlock = CodePageRecord(65001);
    writer.Add(StoredEntry("bad\xC3(.txt", TextBytes("data")));
    writer.Add(StoredEntry("ok.txt", TextBytes("data")));
    if (!WriteSelfExtractorAt(s, writer, exe) ||
        !s.Check(StartProgram(exe, s.folder, s.program), "started in the window") ||
        !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Warning");
    if (box != nullptr) {
        s.CheckText(ItemText(box, kMessageBoxText),
                    "Le nom bad%C3(.txt ne s'écrit pas en caractères de ce système : le fichier "
                    "n'est pas extrait.",
                    "warning text");
        s.Answer(box, IDOK, "warning closed");
    }
    s.ExpectExit();
    s.CheckText(s.Content(s.Path("ok.txt")), "data", "the entry after it extracted");
}

// The French texts whole under the system code page the test runs in (932
// or 1251, set by its wrapper): the chooser's title, a warning, the replace
// question. An archive without the record is in that legacy code page.
void TextsExact(Scenario& s)
{
    if (!DriverSpeaksUtf8(s)) {
        return;
    }
    char digits[8] = {};
    GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, digits, sizeof digits);
    const char* expected = getenv("MRV_EXPECT_CODE_PAGE");
    s.CheckText(digits, expected != nullptr ? expected : "(MRV_EXPECT_CODE_PAGE not set)",
                "the system's ANSI code page");
    const std::string legacy = digits;
    // A name in that code page, and what it is in UTF-8.
    const char* stored = legacy == "932"    ? "\x95\x5C\x8E\xA6.txt"
                         : legacy == "1251" ? "\xEC\xE8\xF0.txt"
                                            : "\xE9t\xE9.txt";
    const char* shown = legacy == "932" ? "表示.txt" : legacy == "1251" ? "мир.txt" : "été.txt";

    s.WriteFile(s.Path("a.txt"), "ancien");
    ArchiveWriter writer;
    writer.Add(StoredEntry("..\\dehors.txt", TextBytes("dehors")));
    writer.Add(StoredEntry("a.txt", TextBytes("nouveau")));
    writer.Add(StoredEntry(stored, TextBytes("legacy")));
    if (!s.MakeSelfExtractor(writer) || !s.Launch() || !s.WaitForMain()) {
        return;
    }
    ClickItem(s.mainDialog, kFolderButton);
    HWND chooser = s.WaitForBox("Choisissez un répertoire pour extraire vos fichiers");
    if (chooser != nullptr) {
        s.Answer(chooser, IDCANCEL, "chooser closed");
    }
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox("Warning");
    if (box != nullptr) {
        s.CheckText(ItemText(box, kMessageBoxText),
                    "Le fichier ..\\dehors.txt sortirait du répertoire de destination : il "
                    "n'est pas extrait.",
                    "warning text");
        s.Answer(box, IDOK, "warning closed");
    }
    HWND replace = s.WaitForBox(kReplaceTitle);
    if (replace != nullptr) {
        s.CheckText(ItemText(replace, kReplaceText),
                    "Ce dossier contient déjà un fichier appelé '" + s.Path("a.txt") + "'",
                    "replace question");
        s.Answer(replace, kReplaceYes, "replaced");
    }
    s.ExpectExit();
    s.CheckText(s.Content(s.Path("a.txt")), "nouveau", "a.txt replaced");
    s.CheckText(s.Content(s.Path(shown)), "legacy", std::string("the legacy name as ") + shown);
}

// Where the UTF-8 setting is not honoured, the legacy code page is the
// process's: a path it cannot hold is said so and nothing is written (never
// a look-alike path); names it can hold still come out exact, one it cannot
// hold is refused.
void OlderSystem(Scenario& s)
{
    if (!DriverSpeaksUtf8(s)) {
        return;
    }
    const std::string polish = kPolishDownloads;
    const std::string message = "Le chemin %s ne peut pas s'écrire dans le jeu de caractères de "
                                "ce système (il faut Windows 10 version 1903 ou plus récent) : "
                                "rien n'est extrait.";
    for (bool silent : {true, false}) {
        const std::string how = silent ? "saved in Gość, with /S: " : "saved in Gość: ";
        RemoveTree("C:\\Użytkownicy");
        MakeFolderChain(polish);
        ArchiveWriter writer;
        writer.Add(StoredEntry("a.txt", TextBytes("a")));
        const std::string exe = polish + "\\setup.exe";
        if (!WriteSelfExtractorAt(s, writer, exe, true)) {
            return;
        }
        if (silent) {
            s.CheckNumber(RunToEnd(s, exe, polish, "/S"), 2, how + "exit code");
        } else {
            if (!s.Check(StartProgram(exe, polish, s.program), how + "started")) {
                return;
            }
            HWND box = s.WaitForBox("Fatal Error");
            if (box != nullptr) {
                const std::string text = ItemText(box, kMessageBoxText);
                s.Check(text.find("Le chemin C:\\") == 0 &&
                            text.find("ne peut pas s'écrire dans le jeu de caractères") !=
                                std::string::npos,
                        how + "the message says so: \"" + text + "\"");
                s.Answer(box, IDOK, how + "message closed");
            }
            s.ExpectExit();
        }
        s.Check(!s.Exists(polish + "\\a.txt"), how + "nothing extracted");
        s.Check(!s.Exists("C:\\Uzytkownicy"), how + "no look-alike folder");
    }
    RemoveTree("C:\\Użytkownicy");

    // /D= that the code page cannot hold: nothing made, no look-alike.
    RemoveTree("C:\\Lodz");
    ArchiveWriter plain;
    plain.Add(StoredEntry("a.txt", TextBytes("a")));
    const std::string exe = s.Path("setup.exe");
    if (!WriteSelfExtractorAt(s, plain, exe, true)) {
        return;
    }
    s.CheckNumber(RunToEnd(s, exe, s.folder, "/S /D=C:\\Łódź\\cel"), 2, "/D=C:\\Łódź: exit code");
    s.Check(!s.Exists("C:\\Łódź") && !s.Exists("C:\\Lódz") && !s.Exists("C:\\Lodz"),
            "/D=C:\\Łódź: no folder made");

    // Names: one the legacy code page holds, one it does not.
    ArchiveWriter names;
    names.mainHeader.extraBlock = CodePageRecord(65001);
    names.Add(StoredEntry("Привет.txt", TextBytes("cyrillic")));
    names.Add(StoredEntry("été.txt", TextBytes("french")));
    const std::string destination = s.Path("out");
    if (!WriteSelfExtractorAt(s, names, exe, true)) {
        return;
    }
    s.CheckNumber(RunToEnd(s, exe, s.folder, "/S /D=" + destination), 1,
                  "a name 1252 cannot hold: exit code");
    s.CheckText(s.Content(destination + "\\été.txt"), "french", "été.txt extracted");
    s.Check(!s.Exists(destination + "\\Привет.txt") && !s.Exists(destination + "\\??????.txt"),
            "the Cyrillic name refused, no look-alike");
}

} // namespace

const ScenarioEntry languageScenarios[] = {
    {"languages_saved_in_polish_folder", SavedInPolishFolder},
    {"languages_cyrillic_destination", CyrillicDestination},
    {"languages_cyrillic_chooser", CyrillicChooser},
    {"languages_archive_names", ArchiveNames},
    {"languages_texts_exact", TextsExact},
    {"languages_older_system", OlderSystem},
    {nullptr, nullptr},
};
