/*
 * Implements Scenario. The constructor prepares the work folder, MakeSelfExtractor or MakeBareStub
 * writes setup.exe into it, Launch starts that program, and the Wait and Expect methods watch its
 * windows and its exit. Every outcome goes through Check, which prints an "ok" or "FAILED" line
 * and counts failures, so the caller reads failures to judge the scenario. The destructor hands
 * the started program to KillProgram. Visible escapes line breaks, control bytes and bytes above
 * 0x7E, so mismatched texts print on one readable line.
 */
#include "tests/gui/scenario.h"

#include <cstdio>
#include <fstream>
#include <sstream>

const char kReplaceTitle[] = "Confirmation de remplacement de fichier";
const char kMainTitle[] = "MARVOK Self-Extracting";

// Depth first: each entry's attributes are reset to normal before deleting, since a read-only file
// cannot be deleted, and the folder itself goes last, once emptied. Errors are ignored.
void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string item = found.cFileName;
            // The "." and ".." entries would lead back to this folder and its parent.
            if (item == "." || item == "..") {
                continue;
            }
            const std::string full = path + "\\" + item;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

namespace {

// For example, "a\tb" followed by CR LF prints as a\x09b\r\n, and an é byte 0xE9 in code page 1252
// prints as \xe9.
std::string Visible(const std::string& text)
{
    std::string out;
    // Taken as unsigned char so that bytes above 0x7F compare as 128 to 255 rather than as
    // negatives.
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Scenario::Scenario(const std::string& scenarioName, const std::string& stub,
                   const std::string& marker, const std::string& inFolder)
    : name(scenarioName), stubPath(ToWindowsPath(stub)), markerPath(ToWindowsPath(marker))
{
    // A given folder is created if needed but never emptied, so the files already in it stay.
    if (!inFolder.empty()) {
        folder = ToWindowsPath(inFolder);
        CreateDirectoryA(folder.c_str(), nullptr);
        return;
    }
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, sizeof module);
    std::string base = module;
    // Keeps only the driver's folder: a module path of C:\t\driver.exe gives C:\t.
    base = base.substr(0, base.find_last_of('\\'));
    CreateDirectoryA((base + "\\work").c_str(), nullptr);
    folder = base + "\\work\\" + name;
    // Emptied first so that files left by an earlier run of the same scenario cannot satisfy a
    // check.
    RemoveTree(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
}

Scenario::~Scenario()
{
    KillProgram(program);
}

bool Scenario::Check(bool ok, const std::string& what)
{
    printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    fflush(stdout);
    if (!ok) {
        ++failures;
    }
    return ok;
}

bool Scenario::CheckText(const std::string& actual, const std::string& expected,
                         const std::string& what)
{
    if (actual == expected) {
        return Check(true, what + " = \"" + Visible(actual) + "\"");
    }
    return Check(false, what + ": expected \"" + Visible(expected) + "\", got \"" +
                            Visible(actual) + "\"");
}

bool Scenario::CheckNumber(long long actual, long long expected, const std::string& what)
{
    if (actual == expected) {
        return Check(true, what + " = " + std::to_string(actual));
    }
    return Check(false, what + ": expected " + std::to_string(expected) + ", got " +
                            std::to_string(actual));
}

bool Scenario::WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    // The stream's state after writing decides the check, so a path that cannot be opened counts
    // as a failure.
    return Check(static_cast<bool>(out), "fixture written: " + path);
}

bool Scenario::ReadFile(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    // No check here: callers decide whether absence is a failure, and Content turns it into
    // "(missing)".
    if (!in) {
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    content = text.str();
    return true;
}

std::string Scenario::Content(const std::string& path)
{
    std::string content;
    return ReadFile(path, content) ? content : "(missing)";
}

bool Scenario::Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Scenario::MakeSelfExtractor(ArchiveWriter& writer)
{
    std::string stub;
    if (!Check(ReadFile(stubPath, stub), "stub read from " + stubPath)) {
        return false;
    }
    // The stub's bytes become the writer's prefix, so setup.exe is the stub followed by the
    // archive.
    writer.prefix = TextBytes(stub);
    return Check(writer.WriteFile(Path("setup.exe")), "self-extractor written");
}

bool Scenario::MakeBareStub(size_t tail, char fill)
{
    std::string stub;
    if (!Check(ReadFile(stubPath, stub), "stub read from " + stubPath)) {
        return false;
    }
    return WriteFile(Path("setup.exe"), stub + std::string(tail, fill));
}

std::string Scenario::MarkerBytes()
{
    std::string marker;
    Check(ReadFile(markerPath, marker), "marker program read from " + markerPath);
    return marker;
}

bool Scenario::Launch(const std::string& arguments)
{
    return Check(StartProgram(Path("setup.exe"), folder, program, arguments),
                 arguments.empty() ? "program started" : "program started with " + arguments);
}

bool Scenario::WaitForMain()
{
    mainWindow = WaitForTopWindow(program.info.dwProcessId, "MRVSELF", nullptr, 15000);
    if (!Check(mainWindow != nullptr, "main window of class MRVSELF shown")) {
        return false;
    }
    // The tests address the main window's controls through this nested dialog of the standard
    // dialog class.
    mainDialog = FindChildByClass(mainWindow, "#32770");
    return Check(mainDialog != nullptr, "main dialog inside the main window");
}

HWND Scenario::WaitForBox(const char* title, DWORD timeoutMs)
{
    HWND box = WaitForTopWindow(program.info.dwProcessId, "#32770", title, timeoutMs);
    Check(box != nullptr, std::string("box \"") + title + "\" shown");
    return box;
}

bool Scenario::Answer(HWND box, int buttonId, const std::string& what)
{
    if (box == nullptr) {
        return false;
    }
    // Passes only if the click succeeds and the box is gone within 10 seconds.
    return Check(ClickItem(box, buttonId) && WaitForWindowGone(box, 10000), what);
}

bool Scenario::ExpectExit()
{
    const DWORD code = WaitForExit(program, 20000);
    // After 20 seconds, STILL_ACTIVE is read as the program still running.
    if (code == STILL_ACTIVE) {
        return Check(false, "program ended (it is still running)");
    }
    return CheckNumber(code, 0, "exit code");
}

bool Scenario::ExpectEndWithoutBox(const char* title)
{
    const DWORD start = GetTickCount();
    // Polls in 50 ms slices; between slices it looks for a box without waiting, so a box shown at
    // any moment before the end is caught.
    while (WaitForExit(program, 50) == STILL_ACTIVE) {
        if (WaitForTopWindow(program.info.dwProcessId, "#32770", title, 0) != nullptr) {
            return Check(false, "no further box (one was shown)");
        }
        // Unsigned subtraction keeps the elapsed time right even when the tick counter wraps.
        if (GetTickCount() - start > 20000) {
            return Check(false, "program ended (it is still running)");
        }
    }
    Check(true, "no further box before the end");
    return ExpectExit();
}
