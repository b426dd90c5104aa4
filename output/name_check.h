// Names that Windows would not store as written: a device name ("CON",
// "nul.txt"), a component that ends in a dot or a space (trimmed, so the file
// lands under another name), or a colon after the drive (an alternate data
// stream of some other file). Such entries are not extracted.
#pragma once

// True when some component of `name` is one of these. Both slashes count as
// separators; "." and ".." are left to the destination guard.
bool IsUnsafeWindowsName(const char* name);
