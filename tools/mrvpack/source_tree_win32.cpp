/*
 * Fills SourceItem records and folder listings from Win32 ANSI calls. Attributes, size and times
 * come from GetFileAttributesExA. A folder's device and inode come from an opened handle's volume
 * serial and file index. These are what the walker compares to detect loops through junctions.
 */
#include <windows.h>

#include "tools/mrvpack/source_tree.h"

static FileTime ToFileTime(const FILETIME& time)
{
    // A FILETIME is already a count of 100-nanosecond steps since 1601, so the two halves are
    // simply joined.
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool IsNativeSeparator(char c)
{
    return c == '\\' || c == '/';
}

static std::string LastErrorText()
{
    char text[256] = {};
    DWORD code = GetLastError();
    // When the system has no text for the code, the message falls back to "system error N".
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       text, sizeof text, nullptr) == 0)
        return "system error " + std::to_string(code);
    std::string message = text;
    // Trailing newlines, spaces and the final period are trimmed, so the text reads well after
    // "skipped X: ".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

bool InspectPath(const std::string& nativePath, SourceItem& item, std::string& error)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(nativePath.c_str(), GetFileExInfoStandard, &data)) {
        error = LastErrorText();
        return false;
    }
    // The attributes as Windows keeps them, less what the format has no use for.
    item.attributes = data.dwFileAttributes & 0x3F;
    item.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Junctions and folder links are stored as plain folders but not walked
    // twice.
    item.followed = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    item.size = item.isDirectory
                    ? 0
                    : (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    item.creationTime = ToFileTime(data.ftCreationTime);
    item.accessTime = ToFileTime(data.ftLastAccessTime);
    item.writeTime = ToFileTime(data.ftLastWriteTime);
    item.device = 0;
    item.inode = 0;
    // Access 0 asks for metadata only, and FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened. If
    // either the open or the query fails, device and inode stay 0 and the item is still accepted.
    HANDLE handle =
        CreateFileA(nativePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info;
        if (GetFileInformationByHandle(handle, &info)) {
            item.device = info.dwVolumeSerialNumber;
            item.inode = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        }
        CloseHandle(handle);
    }
    return true;
}

bool ListFolder(const std::string& nativePath, std::vector<std::string>& names, std::string& error)
{
    std::string pattern = nativePath;
    if (!pattern.empty() && !IsNativeSeparator(pattern.back()))
        pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // A pattern that matches nothing means an empty folder, so the call succeeds with no
        // names.
        if (GetLastError() == ERROR_FILE_NOT_FOUND)
            return true;
        error = LastErrorText();
        return false;
    }
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
    // The loop ends on any FindNextFileA failure; only ERROR_NO_MORE_FILES means the listing is
    // complete.
    bool complete = GetLastError() == ERROR_NO_MORE_FILES;
    if (!complete)
        error = LastErrorText();
    FindClose(search);
    return complete;
}
