// Names in an archive are bytes in a Windows code page (1252 unless the user
// says otherwise); on this machine they live in the local encoding: UTF-8 on
// POSIX, the ANSI code page on Windows. Both tools convert through here, and
// through the system's own conversions only (iconv, MultiByteToWideChar):
// no table of characters is kept in this program.
#pragma once

#include <cstddef>
#include <string>

enum { kDefaultCodePage = 1252 };

// True when names can be converted between `codePage` and the local encoding.
bool CodePageAvailable(unsigned codePage);

// True when `byte` opens a two-byte character in `codePage`.
bool CodePageLeadByte(unsigned codePage, unsigned char byte);

// Stored bytes to the local encoding, character by character as the code
// page splits them (a lead byte takes the byte after it, whatever it is, so a
// trail byte 0x5C never becomes a separator). A character with no local form
// is written as "%XX" for each of its bytes (upper-case hex): never a
// separator, a dot or a control, so that the name stays one name.
std::string StoredToLocal(unsigned codePage, const std::string& stored);

// The local text in the code page; false when a character has no form there
// (or the local text is not valid in its own encoding).
bool LocalToStored(unsigned codePage, const std::string& local, std::string& stored);

// Bytes of the local character that starts at `text` (1 at its terminator).
size_t LocalCharacterLength(const char* text);

// ---- the system's side (code_page_posix.cpp, code_page_win32.cpp) ----
// One stored character (1 or 2 bytes) appended to `local`; false, with
// `local` unchanged, when it has no local form.
bool StoredCharacterToLocal(unsigned codePage, const char* bytes, size_t length,
                            std::string& local);
