// Names that Windows would not store as written: a device name ("CON",
// "nul.txt", "COM0", "LPT\xB9"), a component that ends in a dot or a space
// (trimmed, so the file lands under another name), a colon after the drive
// (an alternate data stream of some other file), or a character no Windows
// name may hold ('*', '?', '<', '>', '|', '"' and the control characters
// 0x01-0x1F). Such entries are not extracted, by the self-extractor and by
// mrvx alike, whatever system mrvx runs on.
#pragma once

// True when some component of `name` is one of these. Both slashes count as
// separators; "." and ".." are left to the destination guard.
bool IsUnsafeWindowsName(const char* name);

// The one device-name rule: whether the component from `start` to `end`
// names a device for Windows, whatever extension and trailing spaces follow
// its base name (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-COM9, LPT0-LPT9
// and COM or LPT with a superscript digit 1, 2 or 3). The superscript digit
// is taken both in its UTF-8 form (0xC2 0xB9, ...), the form both programs
// place converted names in, and as the single byte the Western code pages
// give it (0xB9, 0xB2, 0xB3), for a stub on a Windows that keeps its legacy
// code page; in a code page where one of those bytes is another letter, such
// a name is refused too, which costs less than a device opened.
bool IsWindowsDeviceName(const char* start, const char* end);
