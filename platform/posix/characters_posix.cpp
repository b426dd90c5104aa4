#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"

static bool leadBytes[256];

void PosixAddLeadByteRange(unsigned char first, unsigned char last)
{
    for (unsigned c = first; c <= last; ++c)
        leadBytes[c] = true;
}

void PosixUseSingleByteCodePage()
{
    for (bool& lead : leadBytes)
        lead = false;
}

bool PlatformIsLeadByte(unsigned char c)
{
    return leadBytes[c];
}

const char* PlatformCharNext(const char* p)
{
    if (*p == '\0')
        return p;
    // A lead byte cut off by the terminator is a character of its own.
    if (PlatformIsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0')
        return p + 2;
    return p + 1;
}

const char* PlatformCharPrev(const char* start, const char* p)
{
    // Bytes cannot be told apart walking backwards (a trail byte may equal a
    // lead byte), so walk forwards from the start to the character before p.
    if (p <= start)
        return start;
    const char* previous = start;
    for (const char* q = start; q < p && *q != '\0';) {
        previous = q;
        q = PlatformCharNext(q);
    }
    return previous;
}

bool PlatformNamesIgnoreCase()
{
    return false;
}
