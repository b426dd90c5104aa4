// Paths the system hands over in the "A" form: where the manifest's UTF-8
// setting is honoured they are the paths themselves; on an older system
// (before Windows 10 version 1903) the legacy ANSI code page may have no
// form for some of their characters, and the system then hands over a
// best-fit look-alike ("Gosc" for "Gość", "?" for what has no look-alike)
// that names another folder or none.
#pragma once

// True when the program's own path or its command line (/D= among it) has
// such a character; `shown` (`size` bytes) then gets the look-alike, for the
// message that says so.
bool FindPathWithoutForm(char* shown, int size);
