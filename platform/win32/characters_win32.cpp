#include <windows.h>

#include "platform/common/utf8.h"
#include "platform/platform.h"

// Where the manifest's UTF-8 setting is honoured, every "A" call speaks
// UTF-8, which CharNextA walks byte by byte: the walk here then goes by the
// sequences, as CharNextA does by a double-byte code page's pairs.
static bool ProcessSpeaksUtf8()
{
    // 0 until asked: zero-filled, it takes no room in the stub's file.
    static int utf8 = 0;
    if (utf8 == 0)
        utf8 = GetACP() == CP_UTF8 ? 2 : 1;
    return utf8 == 2;
}

const char* PlatformCharNext(const char* p)
{
    if (ProcessSpeaksUtf8())
        return p + Utf8CharacterLength(p);
    return CharNextA(p);
}

const char* PlatformCharPrev(const char* start, const char* p)
{
    if (!ProcessSpeaksUtf8())
        return CharPrevA(start, p);
    // Forwards from the start, so that a stray continuation byte counts
    // as the character it is when walking in either direction.
    if (p <= start)
        return start;
    const char* previous = start;
    for (const char* q = start; q < p && *q != '\0'; q += Utf8CharacterLength(q))
        previous = q;
    return previous;
}

bool PlatformIsLeadByte(unsigned char c)
{
    if (ProcessSpeaksUtf8())
        return Utf8OpensSequence(c);
    return IsDBCSLeadByte(c) != FALSE;
}

bool PlatformNamesIgnoreCase()
{
    return true;
}
