/*
 * Windows versions of the same calls: _fseeki64 and _ftelli64 for positions, MoveFileExA with
 * replacement, the process id for the temporary name, and the module path for the tool's folder.
 */
#include <stdio.h>
#include <windows.h>

#include "tools/mrvpack/pack_system.h"

bool SeekFile(FILE* file, uint64_t offset)
{
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET) == 0;
}

uint64_t TellFile(FILE* file)
{
    __int64 position = _ftelli64(file);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

bool ReplaceTarget(const std::string& from, const std::string& to, std::string& error)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    // Only the number from GetLastError is given, not its message text.
    error = "system error " + std::to_string(GetLastError());
    return false;
}

bool RemoveFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

std::string TemporaryNameFor(const std::string& target)
{
    return target + ".tmp" + std::to_string(GetCurrentProcessId());
}

std::string ProgramFolder()
{
    char path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // GetModuleFileNameA fills the whole buffer when the path is cut short, so a length that
    // reaches the buffer size is treated as unknown.
    if (length == 0 || length >= sizeof path)
        return std::string();
    std::string text(path, length);
    // Either separator may end the folder part.
    size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
