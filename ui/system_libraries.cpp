// A self-extractor is usually started from a Downloads folder, which holds
// whatever else the browser saved there: a file named like a system library
// (comctl32.dll, version.dll, uxtheme.dll...) beside the program would be
// loaded instead of the system's. The stub therefore imports only libraries
// the system always takes from its own folder and loads everything else
// here, after the search has been narrowed. The common dialogs are a known
// DLL too, but their own imports are not all known (under Wine comdlg32
// pulls in winspool.drv and compstui.dll, found beside the program when
// loaded at start-up): they are loaded here as well.
#include <windows.h>

#include <commctrl.h>
#include <string.h>

#include "ui/system_libraries.h"

namespace {

// SetDllDirectoryA("") is passed on to started programs; the process-wide
// default directories are not.
bool childrenInheritSearch = false;

typedef BOOL(WINAPI* SetDefaultDirectoriesFunction)(DWORD);
typedef BOOL(WINAPI* InitFunction)(const INITCOMMONCONTROLSEX*);

} // namespace

void RestrictLibrarySearch()
{
    // Looked up rather than imported: systems without it (before Windows 8
    // or KB2533623) would otherwise refuse to start the program.
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    FARPROC found =
        kernel != nullptr ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    if (found != nullptr) {
        SetDefaultDirectoriesFunction setDefault =
            reinterpret_cast<SetDefaultDirectoriesFunction>(reinterpret_cast<void*>(found));
        if (setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            return;
        }
    }
    // The application folder stays first in that search (for the imports
    // of the libraries loaded here too); LoadSystemLibrary names its
    // libraries by full path for that reason.
    if (SetDllDirectoryA("")) {
        childrenInheritSearch = true;
    }
}

HMODULE LoadSystemLibrary(const char* file)
{
    // By full path, so that not even the fallback search above can pick a
    // copy beside the program.
    char path[MAX_PATH + 16];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH || strlen(file) >= 16) {
        return nullptr;
    }
    path[length] = '\\';
    memcpy(path + length + 1, file, strlen(file) + 1);
    return LoadLibraryA(path);
}

bool LoadCommonControls()
{
    // Version 6 lives in the side-by-side store, and only a load by name is
    // sent there, by the activation context the manifest makes. A load by
    // name happens only when that context does name the library: otherwise
    // the fallback search would look beside the program first, and the
    // system folder's copy (version 5, unthemed) is loaded by its full path.
    ACTCTX_SECTION_KEYED_DATA redirection = {};
    redirection.cbSize = sizeof redirection;
    HMODULE library = nullptr;
    if (FindActCtxSectionStringA(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                 "comctl32.dll", &redirection)) {
        library = LoadLibraryA("comctl32.dll");
    }
    if (library == nullptr) {
        library = LoadSystemLibrary("comctl32.dll");
    }
    FARPROC found = library != nullptr ? GetProcAddress(library, "InitCommonControlsEx") : nullptr;
    if (found == nullptr) {
        return false;
    }
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_PROGRESS_CLASS};
    return reinterpret_cast<InitFunction>(reinterpret_cast<void*>(found))(&classes) != FALSE;
}

void ReleaseLibrarySearchForChildren()
{
    if (childrenInheritSearch) {
        SetDllDirectoryA(nullptr);
        childrenInheritSearch = false;
    }
}
