// Names in an archive are bytes in a Windows code page (1252 unless the user
// says otherwise); on this machine they live in the local encoding: UTF-8 on
// POSIX, the ANSI code page on Windows. Both tools convert through here, and
// through the system's own conversions only (iconv, MultiByteToWideChar):
// no table of characters is kept in this program.
#pragma once

#include <cstddef>
#include <string>

enum { kDefaultCodePage = 1252, kUtf8CodePage = 65001 };

// The code page of an archive that does not say its own: the machine's
// legacy ANSI code page on Windows (also when the process runs in UTF-8),
// 1252 elsewhere.
unsigned LegacyCodePage();

// A code page as the command lines take it: a number from 1 to 65535, or
// "utf-8" (any case, with or without the hyphen) for 65001. False for
// anything else.
bool ParseCodePageName(const std::string& text, unsigned& codePage);

// True when names can be converted between `codePage` and the local encoding.
bool CodePageAvailable(unsigned codePage);

// True when `byte` opens a two-byte character in `codePage`.
bool CodePageLeadByte(unsigned codePage, unsigned char byte);

// Bytes of the stored character that starts at `bytes`, of `left` > 0 left:
// in UTF-8 a lead byte with its continuation bytes, elsewhere a lead byte
// with the byte after it. A sequence that breaks off (or a lead byte cut off
// by the end) is 1, a character alone that will not convert.
size_t StoredCharacterLength(unsigned codePage, const char* bytes, size_t left);

// The UTF-8 form's length by its first byte and the continuation bytes that
// follow within `left`; 1 where it breaks (the conversion then judges the
// byte alone).
size_t Utf8SequenceLength(const char* bytes, size_t left);

// Stored bytes to the local encoding, character by character as the code
// page splits them (a lead byte takes the byte after it, whatever it is, so a
// trail byte 0x5C never becomes a separator). A character with no local form
// is written as "%XX" for each of its bytes (upper-case hex): never a
// separator, a dot or a control, so that the name stays one name.
std::string StoredToLocal(unsigned codePage, const std::string& stored);

// The local text in the code page; false when a character has no form there
// (or the local text is not valid in its own encoding: names stored as
// UTF-8 are checked to be UTF-8).
bool LocalToStored(unsigned codePage, const std::string& local, std::string& stored);

// Bytes of the local character that starts at `text` (1 at its terminator).
size_t LocalCharacterLength(const char* text);

// ---- the system's side (code_page_posix.cpp, code_page_win32.cpp) ----
// One stored character (1 or 2 bytes) appended to `local`; false, with
// `local` unchanged, when it has no local form.
bool StoredCharacterToLocal(unsigned codePage, const char* bytes, size_t length,
                            std::string& local);
