#include "tests/pathutil/test_folder.h"

#include <windows.h>

// ANSI calls throughout, so names in a double-byte code page go back the way
// they came in.
static void RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string child = path + "\\" + name;
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileA(child.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

TestFolder::TestFolder()
{
    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) == 0)
        return;
    // Wine hands out the same small process ids run after run, so the name
    // also carries the time: a folder left by an earlier run never blocks.
    static unsigned sequence = 0;
    const std::string stem = std::string(temp) + "mrv-test-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + "-";
    for (unsigned attempt = 0; attempt < 1000 && !made; ++attempt) {
        folder = stem + std::to_string(sequence++);
        made = CreateDirectoryA(folder.c_str(), nullptr) != FALSE;
    }
}

TestFolder::~TestFolder()
{
    if (!made)
        return;
    // The extraction makes the archive's folder the current directory, and
    // Windows cannot remove a folder that is some process's current one.
    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) != 0)
        SetCurrentDirectoryA(temp);
    RemoveTree(folder);
}

std::string TestFolder::Path(const std::string& name) const
{
    return name.empty() ? folder : folder + "\\" + name;
}
