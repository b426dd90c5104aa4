// The name-making half of PlatformCreateUniqueFile, shared by both
// implementations so that they make the same names; each brings the call
// that creates a file only where none is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Creates the file for the path, failing when anything is there already
// (`taken` then says so) or it cannot be made.
typedef FILE* (*CreateNewFileCall)(const char* path, bool* taken);

// Tries names "~mrv" + eight hexadecimal digits + ".tmp" after `prefix`,
// the first from `seed`, until `createNew` makes one or fails for another
// reason than a name already taken. The path of the file goes to `path`;
// null when no file was made or the path does not fit `size` bytes.
FILE* CreateUnderUniqueName(const char* prefix, char* path, size_t size, uint32_t seed,
                            CreateNewFileCall createNew);
