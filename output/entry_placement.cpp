#include "output/entry_placement.h"

#include "output/destination_guard.h"
#include "output/name_check.h"
#include "pathutil/pathutil.h"

Placement PlaceEntry(const char* destination, const char* name, bool directory, char* outputPath)
{
    outputPath[0] = '\0';
    // A self-extractor opens no connection to a host that an archive names.
    if (IsNetworkOrDeviceName(name) || LeavesDestination(name))
        return Placement::LeavesDestination;
    if (IsUnsafeWindowsName(name))
        return Placement::UnsafeName;
    // A file's name that ends in a separator names a folder, not a file: its
    // path reaches whatever stands under the name without the separator, a
    // file of the user's among them.
    const char* lastSeparator = FindLastSeparator(name, nullptr);
    if (!directory && IsSeparatorAt(lastSeparator) && lastSeparator[1] == '\0')
        return Placement::UnsafeName;
    // A drive letter means nothing where paths have no drives (mrvx on
    // Linux, whose destination is rooted without one): "C:\dir\x" would
    // become a folder "C:" under the current folder, neither where it points
    // nor under the destination.
    if (!IsRelativePath(name) && !IsSeparatorAt(name) && IsSeparatorAt(destination) &&
        !IsSeparatorAt(destination + 1))
        return Placement::NoSuchDrive;
    if (JoinPaths(outputPath, destination, name) == nullptr)
        return Placement::TooLong;
    if (!IsRelativePath(name))
        return Placement::Write;
    // The second look, on the path the file system will be given: whatever
    // the name walk missed, nothing is made outside the destination.
    switch (PlaceOfPath(outputPath, destination)) {
    case PathPlace::Inside:
        return Placement::Write;
    case PathPlace::Same:
        if (directory)
            return Placement::DestinationItself;
        break;
    case PathPlace::Outside:
        break;
    }
    outputPath[0] = '\0';
    return Placement::LeavesDestination;
}
