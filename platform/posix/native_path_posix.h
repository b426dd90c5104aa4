// The core speaks in backslash-separated paths; the native file system wants
// forward slashes. These two helpers translate at the seam.
#pragma once

#include <cstddef>

enum { kNativePathSize = 4096 };

// Copies `path` into `native` with every backslash character made a slash.
// Steps by whole characters, so a trail byte 0x5C stays as it is. False when
// the path does not fit.
bool ToNativePath(const char* path, char* native, size_t size);

// Turns the slashes of a native path into backslashes, in place, so that the
// core's path functions see the separators they expect.
void ToCorePath(char* path);
