#include "output/entry_times.h"
#include "report/user_interface.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

enum : uint32_t {
    // Read-only, hidden, system, directory, and the two bits between them
    // that the format has always applied (0x08, 0x40).
    kAttributesWorthSetting = kAttributeReadOnly | kAttributeHidden | kAttributeSystem | 0x08 |
                              kAttributeDirectory | 0x40,
    kAttributesApplied = kAttributesWorthSetting | kAttributeArchive,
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
