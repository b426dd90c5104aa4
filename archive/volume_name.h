// The names of an archive's further volumes. The packer and the archive
// writer name the volumes they write with the same function, so that the
// reader always looks for the file that was made.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class Reporter;

// Rewrites `path` (a buffer of `size` bytes) with the name of the volume that
// follows it: the extension is cut off; when the file name ends in a dash and
// three or more decimal digits, that number goes up by one (-009 -> -010,
// -999 -> -1000), else "-000" is added; then ".mrv" is appended. Only the
// file-name part is searched for the dash, so a dash in a folder name is left
// alone. False, with `path` unchanged, when the new name does not fit; the
// path itself may have any length.
bool NextVolumeName(char* path, uint32_t size);

// Asks for volume `number` (its path in the prompt) until it is there, the
// boxes owned by `owner` (the program's window, as for the replace
// question); false when the user cancels.
bool WaitForVolume(Reporter& reporter, WindowHandle owner, const char* path, int number);
