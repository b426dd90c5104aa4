// One extraction of a hostile archive, with the destination two folders
// below the test's scratch folder and a bystander file beside it: after the
// run, everything outside the destination must be as it was, so a name that
// climbs out, or a write meant for somewhere else, shows up.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/archive/extraction_fixture.h"

struct HostileRun : Extraction {
    HostileRun()
    {
        destination = folder.Path("d1\\d2\\out");
        std::error_code ignored;
        std::filesystem::create_directories(NativePath(destination), ignored);
        WriteWholeFile(folder.Path("d1\\bystander.txt"), TextBytes("untouched"));
    }

    // Paths (relative to the scratch folder) and sizes of everything outside
    // the destination, the archive and its volumes left out.
    std::map<std::string, uintmax_t> Around() const
    {
        namespace fs = std::filesystem;
        std::map<std::string, uintmax_t> seen;
        const fs::path root = NativePath(folder.Path());
        const fs::path out = NativePath(destination);
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->path() == out) {
                it.disable_recursion_pending();
                continue;
            }
            // The archive and its volumes lie beside the destination's folders.
            if (it->path().parent_path() == root && it->path().extension() == ".mrv")
                continue;
            std::error_code sizeError;
            uintmax_t size = it->is_regular_file() ? it->file_size(sizeError) : 0;
            seen[fs::relative(it->path(), root).generic_string()] = size;
        }
        return seen;
    }

    // The tree around the destination before any run.
    static std::map<std::string, uintmax_t> Untouched()
    {
        return {{"d1", 0}, {"d1/bystander.txt", 9}, {"d1/d2", 0}};
    }
};
