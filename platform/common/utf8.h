// Whole characters of UTF-8 text, for the process whose code page is UTF-8:
// a path is walked by characters there as it is through a double-byte code
// page, so that no character is ever cut in two.
#pragma once

#include <cstdint>

// True for a byte that opens a sequence of two to four bytes.
bool Utf8OpensSequence(unsigned char c);

// Bytes of the character at p: 2 to 4 for a well-formed sequence (no
// overlong form, no surrogate, nothing above U+10FFFF), 1 for anything else
// (a plain byte, a stray continuation byte, a sequence cut short by the
// terminator or by a byte that does not continue it). 0 at the terminator.
uint32_t Utf8CharacterLength(const char* p);
