// Keeps entries inside the destination folder unless the user agreed to
// stored absolute paths.
#pragma once

// True for a name that would land outside the destination folder without the
// stored-path question covering it: a relative name whose ".." components
// climb above its start, or a drive-relative name ("C:x", "C:..\x"). Rooted,
// drive-absolute and network names are left to that question. Both slashes
// count as separators, as the platform's file functions take them.
bool LeavesDestination(const char* name);
