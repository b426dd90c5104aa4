/*
 * Finds the self-extractor stub. StubCandidates lists the paths to try, and FindStub returns the
 * first one that is an openable regular file. If none is, it builds an error that names every path
 * it tried.
 */
#include "tools/mrvpack/stub_location.h"

#include <cstdio>
#include <sys/stat.h>

#include "resources/version.h"

namespace {

const char kStubName[] = "mrvstub.exe";

bool IsOpenableFile(const std::string& path)
{
    struct stat info;
    // Rejects folders and other non-regular entries before trying to open them for reading.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    fclose(file);
    return true;
}

} // namespace

std::vector<std::string> StubCandidates(const std::string& programFolder)
{
    // Without a program folder, only the bare name is tried, relative to the working directory.
    if (programFolder.empty())
        return {kStubName};
    // The relative way is kept as it is ("bin/../share/..."): the path that
    // an error message shows is then the one that was tried.
    char separator = programFolder.back();
    std::string data = MRV_STUB_FROM_PROGRAM;
    for (char& c : data)
        if (c == '/')
            c = separator;
    return {programFolder + kStubName, programFolder + data + separator + kStubName};
}

std::string FindStub(const std::vector<std::string>& candidates, std::string& error)
{
    for (const std::string& place : candidates)
        if (IsOpenableFile(place))
            return place;
    error = "cannot find the self-extractor stub: looked for";
    for (size_t i = 0; i < candidates.size(); ++i)
        error += (i == 0 ? " " : (i + 1 == candidates.size() ? " and " : ", ")) + candidates[i];
    error += "; name one with --sfx=STUB";
    return std::string();
}
