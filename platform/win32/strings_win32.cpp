#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/instance_win32.h"

int PlatformLoadString(int id, char* buffer, int size)
{
    if (size <= 0)
        return 0;
    buffer[0] = '\0';
    return LoadStringA(static_cast<HINSTANCE>(PlatformInstance()), static_cast<UINT>(id), buffer, size);
}

char* PlatformAllocTextBlock(size_t size)
{
    // Fixed memory, so the handle is the block's address.
    return static_cast<char*>(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, size == 0 ? 1 : size));
}

void PlatformFreeTextBlock(char* block)
{
    if (block != nullptr)
        GlobalFree(block);
}
