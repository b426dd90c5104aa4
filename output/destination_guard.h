// Keeps entries inside the destination folder unless the user agreed to
// stored absolute paths. Two checks that do not share their walk: one reads
// the stored name before anything is joined, the other the final path just
// before a folder or file is made, so that a fault in one is caught by the
// other.
#pragma once

// True for a name that would land outside the destination folder without the
// stored-path question covering it: a relative name whose ".." components
// climb above its start, or a drive-relative name ("C:x", "C:..\x"). Rooted,
// drive-absolute and network names are left to that question.
bool LeavesDestination(const char* name);

// True for a name that reaches another machine or a device rather than a
// folder: "\\server\share\...", "\\?\...", "\\.\..." (either slash). Such
// stored names are never used as they stand, whatever the user answered.
bool IsNetworkOrDeviceName(const char* name);

// Where `path` lies against `folder`, both read component by component the
// way the file system reads them ("." and empty components ignored, ".."
// resolved, names compared ignoring ASCII case where the system does).
enum class PathPlace { Outside, Same, Inside };
PathPlace PlaceOfPath(const char* path, const char* folder);
