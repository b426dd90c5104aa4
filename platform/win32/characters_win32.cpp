#include <windows.h>

#include "platform/platform.h"

const char* PlatformCharNext(const char* p)
{
    return CharNextA(p);
}

const char* PlatformCharPrev(const char* start, const char* p)
{
    return CharPrevA(start, p);
}

bool PlatformIsLeadByte(unsigned char c)
{
    return IsDBCSLeadByte(c) != FALSE;
}

bool PlatformNamesIgnoreCase()
{
    return true;
}
