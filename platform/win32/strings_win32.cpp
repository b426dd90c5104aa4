/*
 * Fetches texts from the program's own string table through LoadStringA, for the formats the
 * message formatter fills in.
 */
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/instance_win32.h"

int PlatformLoadString(int id, char* buffer, int size)
{
    if (size <= 0)
        return 0;
    // Emptied first, so a caller still holds a terminated empty text if LoadStringA finds no such
    // string.
    buffer[0] = '\0';
    return LoadStringA(static_cast<HINSTANCE>(PlatformInstance()), static_cast<UINT>(id), buffer,
                       size);
}
