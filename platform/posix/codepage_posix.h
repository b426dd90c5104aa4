// The native build's stand-in for the process code page. It is single-byte
// unless a test declares lead-byte ranges (a lead byte is then followed by
// one trail byte of any value, 0x5C included, as in code page 932) or asks
// for UTF-8 (characters are then the well-formed sequences).
#pragma once

// Adds first..last (inclusive) to the lead bytes.
void PosixAddLeadByteRange(unsigned char first, unsigned char last);
// Back to a single-byte code page.
void PosixUseSingleByteCodePage();
// UTF-8, as a process whose manifest asks for it speaks.
void PosixUseUtf8CodePage();
