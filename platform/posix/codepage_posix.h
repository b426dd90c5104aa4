// The native build's stand-in for the ANSI code page. It is single-byte
// unless a test declares lead-byte ranges; a lead byte is then followed by
// one trail byte of any value (0x5C included), as in code page 932.
#pragma once

// Adds first..last (inclusive) to the lead bytes.
void PosixAddLeadByteRange(unsigned char first, unsigned char last);
// Back to a single-byte code page.
void PosixUseSingleByteCodePage();
