#include "tests/pathutil/test_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "platform/platform.h"

static std::string ToNative(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

TestFolder::TestFolder()
{
    char temp[4096];
    if (!PlatformGetTempPath(temp, sizeof temp))
        return;
    std::string pattern = ToNative(temp) + "mrv-pathutil-XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr)
        return;
    // The core writes through no link, so a temporary folder reached through
    // one (TMPDIR on a linked disk) is named by its real path.
    char* real = realpath(pattern.c_str(), nullptr);
    if (real == nullptr)
        return;
    folder = real;
    free(real);
    for (char& c : folder) {
        if (c == '/')
            c = '\\';
    }
    made = true;
}

TestFolder::~TestFolder()
{
    if (made) {
        std::error_code ignored;
        std::filesystem::remove_all(ToNative(folder), ignored);
    }
}

std::string TestFolder::Path(const std::string& name) const
{
    return name.empty() ? folder : folder + "\\" + name;
}
