// Started by the self-extractor's run step in the scenarios: records the
// folder it was started in and its command line in marker.txt there. When
// MRV_MARKER_LOG names a file, it also appends there (outside a folder that
// the run removes afterwards) the folder, the command line and each argument
// on a line of its own in brackets. Words of its command line ask for more:
//   exit=N     ends with exit code N
//   child=MS   starts a copy of itself with sleep=MS and ends without waiting
//   sleep=MS   waits MS milliseconds, then appends "child done" to the log
//   link=PATH  makes "lien" in its folder, a Unix symbolic link (as made from
//              outside Wine) to the folder PATH, through Wine's Z: drive
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void AppendToLog(const std::string& text)
{
    const char* log = getenv("MRV_MARKER_LOG");
    if (log == nullptr || *log == 0) {
        return;
    }
    FILE* out = fopen(log, "ab");
    if (out != nullptr) {
        fputs(text.c_str(), out);
        fclose(out);
    }
}

// The Unix path of a Windows path, by Wine's own conversion; empty off Wine.
std::string UnixPath(const std::string& path)
{
    typedef char*(CDECL * ToUnix)(LPCWSTR);
    ToUnix toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH];
    if (toUnix == nullptr ||
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH) == 0) {
        return std::string();
    }
    char* unix = toUnix(wide);
    std::string result = unix != nullptr ? unix : "";
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

bool RunAndWait(const char* application, std::string commandLine, bool wait)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(application, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return false;
    }
    if (wait) {
        WaitForSingleObject(started.hProcess, 10000);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof folder, folder);
    FILE* out = fopen("marker.txt", "wb");
    if (out == nullptr) {
        return 1;
    }
    fprintf(out, "%s\n%s\n", folder, GetCommandLineA());
    fclose(out);

    std::string record = std::string(folder) + "\n" + GetCommandLineA() + "\n";
    for (int i = 1; i < argc; ++i) {
        record += std::string("[") + argv[i] + "]\n";
    }
    AppendToLog(record);
    int exitCode = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.compare(0, 5, "exit=") == 0) {
            exitCode = atoi(word.c_str() + 5);
        } else if (word.compare(0, 6, "child=") == 0) {
            char self[MAX_PATH] = {};
            GetModuleFileNameA(nullptr, self, sizeof self);
            RunAndWait(self, "marker.exe sleep=" + word.substr(6), false);
        } else if (word.compare(0, 6, "sleep=") == 0) {
            Sleep(static_cast<DWORD>(atoi(word.c_str() + 6)));
            AppendToLog("child done\n");
        } else if (word.compare(0, 5, "link=") == 0) {
            const std::string target = UnixPath(word.substr(5));
            const std::string link = UnixPath(std::string(folder) + "\\lien");
            if (target.empty() || link.empty() ||
                !RunAndWait("Z:\\bin\\ln", "ln -s " + target + " " + link, true)) {
                return 1;
            }
        }
    }
    return exitCode;
}
