#include "platform/common/utf8.h"
#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"

static bool leadBytes[256];
static bool utf8;

void PosixAddLeadByteRange(unsigned char first, unsigned char last)
{
    utf8 = false;
    for (unsigned c = first; c <= last; ++c)
        leadBytes[c] = true;
}

void PosixUseSingleByteCodePage()
{
    utf8 = false;
    for (bool& lead : leadBytes)
        lead = false;
}

void PosixUseUtf8CodePage()
{
    PosixUseSingleByteCodePage();
    utf8 = true;
}

bool PlatformIsLeadByte(unsigned char c)
{
    return utf8 ? Utf8OpensSequence(c) : leadBytes[c];
}

const char* PlatformCharNext(const char* p)
{
    if (utf8)
        return p + Utf8CharacterLength(p);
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
