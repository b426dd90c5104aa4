/*
 * Wraps the platform functions that change the disk, through the linker's --wrap on their mangled
 * names. Each wrapper checks its path against the folder given to WatchWritesUnder and aborts with
 * a message before the real function runs if the path lands outside. Paths are resolved lexically
 * against the current folder, not through the disk. Until WatchWritesUnder is called, every check
 * passes.
 */
#include "fuzz/write_watch.h"

#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Normalized watched folder; left empty, it disables every check.
fs::path watched;

// The core's path as the system will read it: either slash separates, and
// "." and ".." are resolved without asking the disk.
fs::path SystemReading(const char* corePath)
{
    std::string native = corePath;
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
    std::error_code error;
    // A relative core path is made absolute against the current folder, for example
    // "\r\a\b\c\out\..\..\x" reads as "/r/a/b/x".
    fs::path absolute = fs::absolute(fs::path(native), error);
    return absolute.lexically_normal();
}

bool StartsWith(const fs::path& path, const fs::path& prefix)
{
    auto p = path.begin();
    // Component by component, not by characters: "/r/out/f" starts with "/r/out", but "/r/outx"
    // does not.
    for (auto q = prefix.begin(); q != prefix.end(); ++q, ++p) {
        if (q->empty())
            continue; // a trailing separator
        if (p == path.end() || *p != *q)
            return false;
    }
    return true;
}

// InsideOnly allows only paths strictly below the folder, InsideOrTheFolder also the folder
// itself, and InsideOrAncestors also every folder above it, as a directory chain is made from the
// top.
enum Allowed { InsideOnly, InsideOrTheFolder, InsideOrAncestors };

void Check(const char* what, const char* corePath, Allowed allowed)
{
    if (watched.empty())
        return;
    fs::path path = SystemReading(corePath);
    fs::path relative = path.lexically_relative(watched);
    bool inside = StartsWith(path, watched);
    // lexically_relative gives "." when both paths name the same folder.
    bool same = inside && (relative.empty() || relative == ".");
    if (inside && !same)
        return;
    if (same && allowed != InsideOnly)
        return;
    if (allowed == InsideOrAncestors && StartsWith(watched, path))
        return;
    fprintf(stderr, "%s outside the destination: [%s] read as %s\n", what, corePath,
            path.string().c_str());
    // Aborting stops the run before the real call, so the fuzzer records the input as a crash.
    abort();
}

} // namespace

void WatchWritesUnder(const std::string& nativeFolder)
{
    watched = fs::path(nativeFolder).lexically_normal();
}

extern "C" {

// The linker binds these __real_ names to the original platform functions.
FILE* __real__Z18PlatformOpenStreamPKcS0_(const char* path, const char* mode);
DirectoryResult __real__Z23PlatformCreateDirectoryPKc(const char* path);
bool __real__Z25PlatformSetFileAttributesPKcj(const char* path, uint32_t attributes);
bool __real__Z20PlatformSetFileTimesPKcPKmS2_S2_(const char* path, const FileTime* creation,
                                                 const FileTime* access, const FileTime* write);
FILE* __real__Z24PlatformCreateUniqueFilePKcPcm(const char* prefix, char* path, size_t size);
bool __real__Z19PlatformReplaceFilePKcS0_(const char* source, const char* target);
bool __real__Z18PlatformDeleteFilePKc(const char* path);

// Only pure reads go unchecked: "r" and "rb" pass, while "r+", "rb+" and any mode not starting
// with 'r' are checked.
FILE* __wrap__Z18PlatformOpenStreamPKcS0_(const char* path, const char* mode)
{
    // Reading is free: the archive and its volumes lie outside the destination.
    if (mode[0] != 'r' || mode[1] == '+' || (mode[1] != '\0' && mode[2] == '+'))
        Check("a file opened for writing", path, InsideOnly);
    return __real__Z18PlatformOpenStreamPKcS0_(path, mode);
}

DirectoryResult __wrap__Z23PlatformCreateDirectoryPKc(const char* path)
{
    Check("a folder made", path, InsideOrAncestors);
    return __real__Z23PlatformCreateDirectoryPKc(path);
}

bool __wrap__Z25PlatformSetFileAttributesPKcj(const char* path, uint32_t attributes)
{
    Check("attributes set", path, InsideOnly);
    return __real__Z25PlatformSetFileAttributesPKcj(path, attributes);
}

bool __wrap__Z20PlatformSetFileTimesPKcPKmS2_S2_(const char* path, const FileTime* creation,
                                                 const FileTime* access, const FileTime* write)
{
    Check("times set", path, InsideOnly);
    return __real__Z20PlatformSetFileTimesPKcPKmS2_S2_(path, creation, access, write);
}

FILE* __wrap__Z24PlatformCreateUniqueFilePKcPcm(const char* prefix, char* path, size_t size)
{
    // The name is made from the prefix: a file beside one in the destination
    // (the prefix then ends in a separator or a name of the folder).
    Check("a temporary file made", prefix, InsideOrTheFolder);
    return __real__Z24PlatformCreateUniqueFilePKcPcm(prefix, path, size);
}

// Both ends are checked, so a file is never moved in from outside or onto a path outside.
bool __wrap__Z19PlatformReplaceFilePKcS0_(const char* source, const char* target)
{
    Check("a file moved from", source, InsideOnly);
    Check("a file replaced", target, InsideOnly);
    return __real__Z19PlatformReplaceFilePKcS0_(source, target);
}

bool __wrap__Z18PlatformDeleteFilePKc(const char* path)
{
    Check("a file deleted", path, InsideOnly);
    return __real__Z18PlatformDeleteFilePKc(path);
}

} // extern "C"
