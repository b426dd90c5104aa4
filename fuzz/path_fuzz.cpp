// NormalizePath, JoinPaths and the extraction's own placement of an entry on
// arbitrary raw names, as an archive may send them ("/" and "\\" mixed), in a
// single-byte and a double-byte code page. Beyond the sanitizers: a result
// always fits a path buffer, and a relative name that is placed for writing
// ends up strictly inside the destination, also when the file system reads a
// component of dots and spaces as ".." the way Windows trims it; a network
// name is never placed. The program a configuration names is placed by the
// same rules, only strictly inside the destination.
//
// Input: byte 0 picks the code page (bit 0) and the destination (bits 1-2);
// the rest is the name.
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "output/entry_placement.h"
#include "output/program_path.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"
#include "platform/posix/codepage_posix.h"

namespace {

const char* const kDestinations[] = {
    "C:\\dest",
    "C:\\",
    "\\\\server\\share\\dest\\sub",
    "D:\\a folder\\with a long enough name to make joins tight\\"
    "0123456789012345678901234567890123456789012345678901234567890123456789"
    "0123456789012345678901234567890123456789012345678901234567890123456789",
};

[[noreturn]] void Fail(const char* what, const char* folder, const char* name, const char* result)
{
    fprintf(stderr, "%s\n folder [%s]\n name   [%s]\n result [%s]\n", what, folder, name, result);
    abort();
}

// Either slash separates, as for the system; a trail byte never does.
bool IsSlash(const char* p)
{
    return (*p == '\\' || *p == '/');
}

// How deep below the folder `rest` ends, reading components of dots and
// spaces as the file system does after trimming: two dots or more climb,
// fewer (down to nothing) stay. Returns -1 as soon as it climbs above the start.
int DepthBelow(const char* rest)
{
    int depth = 0;
    const char* p = rest;
    while (*p != '\0') {
        const char* start = p;
        while (*p != '\0' && !IsSlash(p))
            p = PlatformCharNext(p);
        int dots = 0;
        bool onlyDotsAndSpaces = p != start;
        for (const char* q = start; q < p; ++q) {
            if (*q == '.')
                ++dots;
            else if (*q != ' ')
                onlyDotsAndSpaces = false;
        }
        if (onlyDotsAndSpaces && dots >= 2) {
            if (--depth < 0)
                return -1;
        } else if (p != start && !onlyDotsAndSpaces) {
            ++depth;
        }
        if (*p != '\0')
            ++p;
    }
    return depth;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PosixUseSingleByteCodePage();
    if ((data[0] & 1) != 0) {
        PosixAddLeadByteRange(0x81, 0x9F);
        PosixAddLeadByteRange(0xE0, 0xFC);
    }
    const char* folder = kDestinations[(data[0] >> 1) & 3];
    // An exact-size copy, so that a read past the terminator is seen.
    std::vector<char> name(data + 1, data + size);
    name.push_back('\0');

    char* normalized = static_cast<char*>(malloc(kPathSize));
    bool fits = NormalizePath(normalized, name.data());
    if (strnlen(normalized, kPathSize) >= kPathSize)
        Fail("normalized path overflows", "", name.data(), "");
    if (fits != (strlen(name.data()) < kPathSize))
        Fail("a name that fits was refused, or one too long accepted", "", name.data(), normalized);

    char* joined = static_cast<char*>(malloc(kPathSize));
    if (JoinPaths(joined, folder, name.data()) != nullptr &&
        strnlen(joined, kPathSize) >= kPathSize)
        Fail("joined path overflows", folder, name.data(), "");

    // The extraction's own decision, on the raw name.
    for (bool directory : {false, true}) {
        Placement placement = PlaceEntry(folder, name.data(), directory, joined);
        if (strnlen(joined, kPathSize) >= kPathSize)
            Fail("placed path overflows", folder, name.data(), "");
        if (placement != Placement::Write && placement != Placement::DestinationItself)
            continue;
        if (placement == Placement::DestinationItself && !directory)
            Fail("a file placed on the destination itself", folder, name.data(), joined);
        if (IsSlash(joined) && IsSlash(joined + 1) && !(IsSlash(folder) && IsSlash(folder + 1)))
            Fail("placed on a network or device path", folder, name.data(), joined);
        if (!IsRelativePath(name.data()))
            continue;
        size_t folderLength = strlen(folder);
        if (folder[folderLength - 1] == '\\')
            --folderLength;
        if (strncmp(joined, folder, folderLength) != 0 ||
            (joined[folderLength] != '\0' && !IsSlash(joined + folderLength)))
            Fail("placed path leaves the destination", folder, name.data(), joined);
        int depth = DepthBelow(joined + folderLength);
        if (depth < 0)
            Fail("placed path climbs out once trimmed", folder, name.data(), joined);
        if (depth == 0 && placement == Placement::Write)
            Fail("placed for writing on the destination itself", folder, name.data(), joined);
    }
    // The program a configuration starts (issue 27): placed by the same
    // rules, it lies strictly inside the destination, and a name that no
    // Windows file can have (a forbidden character, a control) is never one.
    if (PlaceProgram(folder, name.data(), joined) == Placement::Write) {
        size_t folderLength = strlen(folder);
        if (folder[folderLength - 1] == '\\')
            --folderLength;
        if (strncmp(joined, folder, folderLength) != 0 || !IsSlash(joined + folderLength) ||
            DepthBelow(joined + folderLength) <= 0)
            Fail("program placed outside the destination", folder, name.data(), joined);
        for (const char* p = name.data(); *p != '\0'; p = PlatformCharNext(p)) {
            if (static_cast<unsigned char>(*p) < 0x20 || strchr("*?<>|\"", *p) != nullptr)
                Fail("program placed with a forbidden character", folder, name.data(), joined);
        }
    }
    free(joined);
    free(normalized);
    return 0;
}
