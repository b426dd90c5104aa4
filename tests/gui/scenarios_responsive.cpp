// The window during a long extraction. Faults caught: a window that stops
// answering its messages while the run goes on (Windows then marks it as not
// responding); "Extraire" left enabled during the run; the close box ending
// the program in the middle of a file, or ignored; a stop that does not end
// the run, that goes on past the file at work, or that leaves a replaced
// file damaged or a temporary file behind; a "no" that stops anyway.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/gui/scenario.h"

namespace {

const char kStopTitle[] = "MARVOK";
const char kOldText[] = "ancien";
// Long enough under Wine for many samples and a close request in the middle.
const uint32_t kBigSize = 6u << 20;
const int kSmallFiles = 300;

Bytes Noise(uint32_t size)
{
    Bytes bytes(size);
    uint32_t x = 12345;
    for (uint32_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Letters with a little order in them: neither trivial to code nor
        // incompressible.
        bytes[i] = static_cast<uint8_t>('a' + ((x >> 16) % 7) + (i % 5));
    }
    return bytes;
}

// A compressed entry that takes a while to decode, then many small files.
bool MadeLongRun(Scenario& s)
{
    ArchiveWriter writer;
    writer.Add(CompressedEntry("donnees/gros.bin", Noise(kBigSize), 6, 16));
    for (int i = 0; i < kSmallFiles; ++i) {
        writer.Add(StoredEntry("donnees/petit" + std::to_string(i) + ".txt",
                               TextBytes("fichier " + std::to_string(i))));
    }
    return s.MakeSelfExtractor(writer);
}

bool Started(Scenario& s, const std::string& arguments)
{
    if (!s.Launch(arguments) || !s.WaitForMain()) {
        return false;
    }
    return s.Check(ClickItem(s.mainDialog, kExtractButton), "\"Extraire\" pressed");
}

// Files in the folder, "." and ".." left out.
std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

// While "Extraire" is disabled (the run is under way), the main window is
// sent WM_NULL every 20 ms; an answer must come within 200 ms. A single late
// answer in twenty is allowed for a machine busy with other work; a window
// that does not dispatch during the run misses every one.
void AnswersDuringRun(Scenario& s)
{
    if (!MadeLongRun(s) || !Started(s, "")) {
        return;
    }
    const HWND extract = GetDlgItem(s.mainDialog, kExtractButton);
    int samples = 0;
    int late = 0;
    DWORD longest = 0;
    bool disabledSeen = false;
    const DWORD start = GetTickCount();
    while (WaitForExit(s.program, 20) == STILL_ACTIVE && GetTickCount() - start < 60000) {
        if (IsWindowEnabled(extract)) {
            if (disabledSeen) {
                break;
            }
            continue;
        }
        disabledSeen = true;
        const DWORD before = GetTickCount();
        DWORD_PTR result = 0;
        const LRESULT answered =
            SendMessageTimeoutA(s.mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, 200, &result);
        const DWORD took = GetTickCount() - before;
        if (!IsWindow(s.mainWindow)) {
            break;
        }
        ++samples;
        if (answered == 0 || took >= 200) {
            ++late;
        }
        if (took > longest) {
            longest = took;
        }
    }
    s.Check(disabledSeen, "\"Extraire\" disabled during the run");
    printf("    %d samples during the run, %d late, the longest %lu ms\n", samples, late,
           static_cast<unsigned long>(longest));
    s.Check(samples >= 10, "the run lasted at least ten samples");
    s.Check(late * 20 <= samples, "the window answered within 200 ms");
    s.ExpectExit();
    std::string content;
    s.Check(
        s.ReadFile(s.Path("donnees\\petit" + std::to_string(kSmallFiles - 1) + ".txt"), content) &&
            content == "fichier " + std::to_string(kSmallFiles - 1),
        "last file extracted");
}

// Closing the window while the big entry is written, which replaces a file
// (/Y): the question comes; "Non" lets the run finish, "Oui" ends it after
// the block at work with the old file as it was, nothing after it and no
// temporary file, and the exit code says the run did not finish.
void CloseDuringRun(Scenario& s)
{
    struct Case {
        int answer;
        const char* what;
    } cases[] = {{IDNO, "\"Non\": the run goes on"}, {IDYES, "\"Oui\": the run stops"}};
    if (!MadeLongRun(s)) {
        return;
    }
    for (const Case& c : cases) {
        printf("  -- %s\n", c.what);
        CreateDirectoryA(s.Path("donnees").c_str(), nullptr);
        for (const std::string& name : FolderNames(s.Path("donnees"))) {
            DeleteFileA(s.Path("donnees\\" + name).c_str());
        }
        s.WriteFile(s.Path("donnees\\gros.bin"), kOldText);
        if (!Started(s, "/Y") || !s.Check(WaitForItemText(s.mainDialog, kStatusLine,
                                                          "Extraction de donnees\\gros.bin", 10000),
                                          "the big entry under way")) {
            KillProgram(s.program);
            return;
        }
        PostMessageA(s.mainWindow, WM_CLOSE, 0, 0);
        HWND question = s.WaitForBox(kStopTitle);
        if (question == nullptr) {
            KillProgram(s.program);
            return;
        }
        s.Check(ItemText(question, kMessageBoxText).find("Voulez-vous l'arr") != std::string::npos,
                "the question asks whether to stop");
        s.Check(IsWindow(s.mainWindow) != FALSE, "the window stays while the question is asked");
        s.Answer(question, c.answer, "question answered");
        const DWORD code = WaitForExit(s.program, 60000);
        std::string content;
        const bool read = s.ReadFile(s.Path("donnees\\gros.bin"), content);
        const std::vector<std::string> names = FolderNames(s.Path("donnees"));
        if (c.answer == IDNO) {
            s.CheckNumber(code, 0, "exit code");
            s.Check(read && content.size() == kBigSize, "the big file replaced");
            s.CheckNumber(static_cast<long long>(names.size()), kSmallFiles + 1,
                          "every file extracted");
        } else {
            s.CheckNumber(code, 2, "exit code of a run that did not finish");
            s.Check(read && content == kOldText, "the replaced file as it was");
            s.CheckNumber(static_cast<long long>(names.size()), 1,
                          "nothing after it, no temporary file");
        }
        KillProgram(s.program);
    }
}

} // namespace

const ScenarioEntry responsiveScenarios[] = {
    {"run_answers_messages", AnswersDuringRun},
    {"close_during_run", CloseDuringRun},
    {nullptr, nullptr},
};
