#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/native_path_posix.h"

// Win32 error codes that the "Open File Error" box knows, and two it does not.
enum : uint32_t {
    kErrorFileNotFound = 2,
    kErrorAccessDenied = 5,
    kErrorNotEnoughMemory = 8,
    kErrorGeneralFailure = 31,
    kErrorBadExeFormat = 193,
    kErrorDirectory = 267,
};

enum { kMaxArguments = 64 };

struct ParsedCommand {
    char program[kNativePathSize];
    char arguments[kNativePathSize];
    char* argv[kMaxArguments + 1];
};

static bool IsRegularFile(const char* native)
{
    struct stat info;
    return stat(native, &info) == 0 && S_ISREG(info.st_mode);
}

static bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// The program is the first item of the command line: quoted, or else, as
// Windows does for an unquoted line, the shortest prefix ending before a
// space that names an existing file (so folders with spaces still work),
// falling back to the first word. The rest is split at blanks outside quotes.
static bool ParseCommand(const char* commandLine, ParsedCommand& parsed)
{
    const char* p = commandLine;
    while (IsSpace(*p))
        ++p;
    char item[kNativePathSize];
    const char* rest = nullptr;
    if (*p == '"') {
        const char* close = strchr(p + 1, '"');
        size_t length = close ? static_cast<size_t>(close - p - 1) : strlen(p + 1);
        if (length >= sizeof item)
            return false;
        memcpy(item, p + 1, length);
        item[length] = '\0';
        rest = close ? close + 1 : p + 1 + length;
        if (!ToNativePath(item, parsed.program, sizeof parsed.program))
            return false;
    } else {
        const char* firstEnd = nullptr;
        for (const char* end = p;; ++end) {
            if (*end != '\0' && !IsSpace(*end))
                continue;
            size_t length = static_cast<size_t>(end - p);
            if (length >= sizeof item)
                return false;
            memcpy(item, p, length);
            item[length] = '\0';
            if (firstEnd == nullptr)
                firstEnd = end;
            if (!ToNativePath(item, parsed.program, sizeof parsed.program))
                return false;
            if (IsRegularFile(parsed.program)) {
                rest = end;
                break;
            }
            if (*end == '\0')
                break;
        }
        if (rest == nullptr) {
            size_t length = static_cast<size_t>(firstEnd - p);
            memcpy(item, p, length);
            item[length] = '\0';
            ToNativePath(item, parsed.program, sizeof parsed.program);
            rest = firstEnd;
        }
    }
    if (parsed.program[0] == '\0')
        return false;

    size_t restLength = strlen(rest);
    if (restLength >= sizeof parsed.arguments)
        return false;
    memcpy(parsed.arguments, rest, restLength + 1);
    int count = 0;
    parsed.argv[count++] = parsed.program;
    char* write = parsed.arguments;
    const char* read = parsed.arguments;
    while (*read != '\0') {
        while (IsSpace(*read))
            ++read;
        if (*read == '\0')
            break;
        if (count == kMaxArguments)
            return false;
        parsed.argv[count++] = write;
        bool quoted = false;
        while (*read != '\0' && (quoted || !IsSpace(*read))) {
            if (*read == '"')
                quoted = !quoted;
            else
                *write++ = *read;
            ++read;
        }
        // The terminator may land on the blank just read past, never beyond it.
        bool more = *read != '\0';
        *write++ = '\0';
        if (more)
            ++read;
    }
    parsed.argv[count] = nullptr;
    return true;
}

static uint32_t ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kErrorFileNotFound;
    case EACCES:
    case EPERM:
        return kErrorAccessDenied;
    case ENOEXEC:
        return kErrorBadExeFormat;
    case ENOMEM:
    case EAGAIN:
        return kErrorNotEnoughMemory;
    default:
        return kErrorGeneralFailure;
    }
}

// The program runs detached: a middle child forks it and exits at once, so
// nothing waits for it and it leaves no zombie. A close-on-exec pipe carries
// back why it could not start; a pipe closed without a word means exec worked.
bool PlatformStartProcess(const char* commandLine, const char* workingFolder, uint32_t* errorCode)
{
    ParsedCommand parsed;
    char folder[kNativePathSize];
    *errorCode = 0;
    if (!ParseCommand(commandLine, parsed)) {
        *errorCode = kErrorFileNotFound;
        return false;
    }
    if (!ToNativePath(workingFolder, folder, sizeof folder)) {
        *errorCode = kErrorDirectory;
        return false;
    }
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *errorCode = kErrorNotEnoughMemory;
        return false;
    }
    pid_t middle = fork();
    if (middle < 0) {
        close(report[0]);
        close(report[1]);
        *errorCode = kErrorNotEnoughMemory;
        return false;
    }
    if (middle == 0) {
        close(report[0]);
        pid_t program = fork();
        if (program == 0) {
            uint32_t failure[2] = {0, 0};
            if (folder[0] != '\0' && chdir(folder) != 0) {
                failure[0] = kErrorDirectory;
            } else {
                setsid();
                if (strchr(parsed.program, '/') != nullptr)
                    execv(parsed.program, parsed.argv);
                else
                    execvp(parsed.program, parsed.argv);
                failure[0] = ErrorFromErrno(errno);
            }
            ssize_t written = write(report[1], failure, sizeof failure);
            (void)written;
            _exit(127);
        }
        if (program < 0) {
            uint32_t failure[2] = {kErrorNotEnoughMemory, 0};
            ssize_t written = write(report[1], failure, sizeof failure);
            (void)written;
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    uint32_t failure[2] = {0, 0};
    ssize_t got;
    do {
        got = read(report[0], failure, sizeof failure);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got <= 0)
        return true;
    *errorCode = failure[0];
    return false;
}
