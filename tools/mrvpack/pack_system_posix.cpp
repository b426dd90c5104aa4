/*
 * POSIX versions of the packer's system calls: 64-bit positions through fseeko and ftello,
 * replacement by rename, a temporary name carrying the process id, and the tool's folder found
 * through /proc/self/exe.
 */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tools/mrvpack/pack_system.h"

bool SeekFile(FILE* file, uint64_t offset)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

uint64_t TellFile(FILE* file)
{
    off_t position = ftello(file);
    // A failed ftello gives 0, the same value as the start of the file.
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

bool ReplaceTarget(const std::string& from, const std::string& to, std::string& error)
{
    if (rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = strerror(errno);
    return false;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

std::string TemporaryNameFor(const std::string& target)
{
    // For example "out.mrv" in process 4321 becomes "out.mrv.tmp4321".
    return target + ".tmp" + std::to_string(static_cast<long>(getpid()));
}

std::string ProgramFolder()
{
    char path[PATH_MAX];
    // readlink does not end the text with a NUL, so the returned length bounds the string.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    std::string text(path, static_cast<size_t>(length));
    size_t slash = text.rfind('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}
