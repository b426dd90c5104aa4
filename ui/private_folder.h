// Installer mode's folder: made by this run under the user's temporary
// folder, under a name nobody can guess, never one that was there before;
// removed with everything in it when the run ends, without following a link
// or junction found inside it out of the folder.
#pragma once

// Makes the folder; `path` (kPathSize bytes) gets its path, without a
// trailing backslash. False when no folder could be made.
bool CreatePrivateFolder(char* path);

// Removes the folder and what it holds, links and junctions as links. A file
// still in use is tried again for a few seconds. False when something is
// left.
bool RemovePrivateFolder(const char* path);
