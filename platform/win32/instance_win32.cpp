/*
 * Holds the module handle used for resource lookups; until one is stored, the executable's own
 * handle is fetched.
 */
#include <windows.h>

#include "platform/win32/instance_win32.h"

static HINSTANCE moduleInstance = nullptr;

void PlatformSetInstance(void* instance)
{
    moduleInstance = static_cast<HINSTANCE>(instance);
}

void* PlatformInstance()
{
    if (moduleInstance == nullptr)
        moduleInstance = GetModuleHandleA(nullptr);
    return moduleInstance;
}
