// Whether an existing file may be replaced. The question itself is the user
// interface's replace box; here are the decisions and the flags they leave.
#include "archive/archive_reader.h"
#include "pathutil/pathutil.h"

enum : uint32_t { kAttributeNormal = 0x80 };

bool ArchiveReader::ConfirmReplace(const char* outputPath, int& replaceAllFlag, int& cancelFlag)
{
    skipEntry = 0;
    replacesExisting = 0;
    if (cancelFlag == 1)
        return false;
    bool directory = (entryAttributes & kAttributeDirectory) != 0;
    if (!directory && FileExists(outputPath)) {
        if (replaceAllFlag == 0) {
            // Without anyone to ask, an existing file is left alone.
            int choice = reporter->AskReplace(dialogWindow, outputPath);
            switch (choice) {
            case ReplaceYes:
                break;
            case ReplaceAll:
                replaceAllFlag = 1;
                break;
            case ReplaceNo:
                skipEntry = 1;
                return false;
            case ReplaceCancel:
                cancelFlag = 1;
                return false;
            default:
                return false;
            }
        }
        if (PlatformIsRegularFile(outputPath)) {
            // The file itself is left as it is, attributes included, until
            // the new data is known good (CloseOutputFile).
            replacesExisting = 1;
        } else {
            // A device, a link or a directory is no file to put another in
            // the place of: it is opened in place as it is. Read-only would
            // stop that open; its result does not matter, the open reports
            // a failure.
            PlatformSetFileAttributes(outputPath, kAttributeNormal);
        }
    }
    return CreateEntryDirectories(outputPath);
}
