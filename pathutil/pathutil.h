// Path and string utilities on zero-terminated 8-bit paths in the ANSI code
// page (possibly double-byte). Every scan steps by whole characters, so the
// trail byte of a double-byte character is never taken for a backslash,
// colon, dot or space. Path buffers hold kPathSize bytes.
#pragma once

#include <cstdint>

enum { kPathSize = 260 };

// Characters are compared as 16-bit values: the first byte in the low 8 bits,
// the following byte in the high 8 bits.
bool CharactersDiffer(uint16_t atPosition, uint16_t sought);
uint16_t CharacterAt(const char* p);
const char* FindCharacter(const char* s, uint16_t sought);
const char* FindLastCharacter(const char* s, const char* limit, uint16_t sought);

// The one separator rule: "\\" and "/" both separate components, since the
// system's file functions take either (and on Linux "/" is the separator).
// Every walk over a path (split, guard, normalize, join, create folders)
// asks this, by whole characters, so that the trail byte 0x5C of a
// double-byte character never separates anything.
bool IsSeparatorAt(const char* p);
// The first separator, or the end.
const char* FindNextSeparator(const char* s);
// The last separator before `limit` (null: the end), or the start of s.
const char* FindLastSeparator(const char* s, const char* limit);

bool SlashesToBackslashes(char* s);
bool FileExists(const char* path);
bool MakeDirectoryChain(const char* path);

const char* FindExtension(const char* path);
char* CutExtension(char* path);
const char* FindFileNamePart(const char* path);
bool StripLastComponent(char* path);
// Returns the new end, or null when the path is 259 bytes or longer.
char* AppendBackslash(char* path);

bool IsUncPath(const char* path);
// A drive letter and its colon lead the path: a single-byte character (any:
// which ones name drives is the system's business) followed by ':'.
bool HasDrivePrefix(const char* path);
bool IsRelativePath(const char* path);
bool IsRootPath(const char* path);
bool ReduceToRoot(char* path);
void FixRootForm(char* path, bool network);
bool NormalizePath(char* output, const char* input);
// `output` holds kPathSize bytes; null when the joined path is too long.
char* JoinPaths(char* output, const char* folder, const char* name);

// Copies at most size - 1 bytes and always terminates (size > 0).
void CopyText(char* destination, const char* source, uint32_t size);
