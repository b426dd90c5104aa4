// Libraries the stub loads at run time come from the system folder only.
#pragma once

#include <windows.h>

// Restricts the search for libraries loaded from now on to the system folder
// where the system offers that, and otherwise takes the current folder out of
// the search. Call first, before anything can load a library.
void RestrictLibrarySearch();

// Loads `file` (a bare name such as "comdlg32.dll") from the system folder by
// its full path; null when it cannot.
HMODULE LoadSystemLibrary(const char* file);

// Loads the common controls library, version 6 from the side-by-side store
// when the manifest's activation context names it, else the system folder's
// copy, and registers the progress bar's class. False when it could not be
// loaded.
bool LoadCommonControls();

// Undoes what RestrictLibrarySearch changed that a started program would
// inherit, just before starting one.
void ReleaseLibrarySearchForChildren();
