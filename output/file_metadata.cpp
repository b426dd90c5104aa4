#include "output/entry_times.h"
#include "report/user_interface.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

enum : uint32_t {
    kAttributesWorthSetting = 0x5F, // read-only, hidden, system, 0x08, directory, 0x40
    kAttributesApplied = 0x7F,      // the same and the archive bit
};

bool ApplyFileTimes(const char* path, const FileTime* creation, const FileTime* access,
                    const FileTime* write)
{
    return PlatformSetFileTimes(path, creation, access, write);
}

bool ApplyFileAttributes(Reporter& reporter, WindowHandle owner, const char* path,
                         uint32_t attributes)
{
    // An archive bit alone keeps what the system gave the new file.
    if ((attributes & kAttributesWorthSetting) == 0)
        return true;
    if (!PlatformSetFileAttributes(path, attributes & kAttributesApplied))
        reporter.Report(owner, KindWarning, IdCannotSetAttributes, path);
    return true;
}
