// The few services of the operating system that the portable core needs.
// One neutral header; platform/win32/ calls the real Win32 "A" API,
// platform/posix/ serves the native build and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Windows are opaque to the core: it only passes owners through.
typedef void* WindowHandle;

// A file time: 100-nanosecond intervals since 1 January 1601.
typedef uint64_t FileTime;

// ---- Characters of the ANSI code page (possibly double-byte) ----
// CharNext never steps past the terminating zero; CharPrev never steps
// before start.
const char* PlatformCharNext(const char* p);
const char* PlatformCharPrev(const char* start, const char* p);
bool PlatformIsLeadByte(unsigned char c);
// True where the file system takes "A" and "a" for one name (Windows).
bool PlatformNamesIgnoreCase();

// ---- Files and directories ----
// Opens a buffered stream, shared with other readers and writers.
FILE* PlatformOpenStream(const char* path, const char* mode);
// True when a directory search on the path finds something (directories count).
bool PlatformFileExists(const char* path);
enum DirectoryResult { DirectoryCreated, DirectoryAlreadyExists, DirectoryFailed };
DirectoryResult PlatformCreateDirectory(const char* path);
// File attribute bits, as Windows numbers them (and the archive stores them).
enum : uint32_t {
    kAttributeReadOnly = 0x01,
    kAttributeHidden = 0x02,
    kAttributeSystem = 0x04,
    kAttributeDirectory = 0x10,
    kAttributeArchive = 0x20,
    kAttributeNormal = 0x80,
};
bool PlatformSetFileAttributes(const char* path, uint32_t attributes);
// Opens an existing file for writing and sets the times given (null leaves one unchanged).
bool PlatformSetFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                          const FileTime* write);
bool PlatformSetCurrentDirectory(const char* path);
// The temporary folder, ending with a separator; false when it cannot be had.
bool PlatformGetTempPath(char* buffer, size_t size);
// The path of the running program.
bool PlatformGetModulePath(char* buffer, size_t size);

// ---- Views of a file ----
// A read-only view of part of an open stream's file. Large stored entries are
// checked and written straight from one, so that their bytes are copied once,
// into the output file, instead of first into a buffer.
struct MappedView {
    const uint8_t* data = nullptr; // the first byte asked for
    void* base = nullptr;          // the start of what was mapped, aligned down
    size_t mappedSize = 0;
    void* mapping = nullptr; // the platform's mapping object, when it has one
};
// Maps `length` bytes that start `ahead` bytes past the stream's current
// position, which does not move. False, with nothing mapped, when those bytes
// are not all in the file now (a view past the end faults when touched) or
// the platform cannot map them: the caller then reads them instead.
bool PlatformMapStreamAhead(FILE* stream, uint64_t ahead, uint32_t length, MappedView* view);
void PlatformUnmapView(MappedView* view);

// ---- Replacing a file ----
// A file that replaces another is written under a name of its own beside it
// and takes the other's place in one step, once its data is known good.
// True for an existing file that is neither a directory, a device nor a
// link: only such a file is replaced that way; anything else is written in
// place.
bool PlatformIsRegularFile(const char* path);
// Creates a new, empty file whose path is `prefix` followed by a name made
// here, and opens it for writing; the path goes to `path` (`size` bytes).
// Never opens a file that is already there nor follows a link. Null when no
// such file can be made or its path does not fit.
FILE* PlatformCreateUniqueFile(const char* prefix, char* path, size_t size);
// Puts `source` in the place of the existing file `target`, in one step; a
// read-only, hidden or system target is replaced too. False when that
// cannot be done: `target` then stays as it was, attributes included, and
// `source` is left where it is.
bool PlatformReplaceFile(const char* source, const char* target);
bool PlatformDeleteFile(const char* path);

// ---- Time conversions (the DOS date and time words of FAT) ----
bool PlatformDosDateTimeToFileTime(uint16_t dosDate, uint16_t dosTime, FileTime* result);
bool PlatformFileTimeToDosDateTime(FileTime time, uint16_t* dosDate, uint16_t* dosTime);
// UTC <-> local by the offset in force now, so that one undoes the other.
bool PlatformFileTimeToLocalFileTime(FileTime utc, FileTime* local);
bool PlatformLocalFileTimeToFileTime(FileTime local, FileTime* utc);

// ---- Texts ----
// Loads string `id` of the program's string table, cut to size - 1 bytes;
// returns its length, 0 (and an empty buffer) when there is none.
int PlatformLoadString(int id, char* buffer, int size);

// ---- Processes ----
// Starts a program from a command line in a working folder, without waiting.
// On failure returns false and the platform's error code (2 file not found,
// 5 access denied, 193 bad format, ...).
bool PlatformStartProcess(const char* commandLine, const char* workingFolder, uint32_t* errorCode);
// Starts it the same way, then waits until it and every process it started
// have ended, and gives its exit code. Windows only: the self-extractor's
// installer mode.
bool PlatformRunProcess(const char* commandLine, const char* workingFolder, uint32_t* errorCode,
                        uint32_t* exitCode);
