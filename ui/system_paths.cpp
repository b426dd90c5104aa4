#include "ui/system_paths.h"

#include <windows.h>

#include "pathutil/pathutil.h"
#include "ui/scripted_run.h"

// The "W" form is the truth; it fits when it converts to the process's code
// page with no character left to a default or a best fit.
static bool HasExactForm(const WCHAR* wide)
{
    if (GetACP() == CP_UTF8) {
        return true;
    }
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0,
                                           nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

bool FindPathWithoutForm(char* shown, int size)
{
    WCHAR module[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    if (length != 0 && length < MAX_PATH && !HasExactForm(module)) {
        GetModuleFileNameA(nullptr, shown, static_cast<DWORD>(size));
        return true;
    }
    if (!HasExactForm(GetCommandLineW())) {
        CopyText(shown,
                 commandSwitches.destination[0] != 0 ? commandSwitches.destination
                                                     : GetCommandLineA(),
                 static_cast<uint32_t>(size));
        return true;
    }
    return false;
}
