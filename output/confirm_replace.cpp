// Whether an existing file may be replaced, and the entry's folders. The
// question itself is the user interface's replace box; here are the
// decisions and the flags they leave.
#include "output/extraction_target.h"

#include "pathutil/pathutil.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"


bool ExtractionTarget::ConfirmReplace()
{
    skipped = false;
    replacesExisting = false;
    if (!directory && FileExists(outputPath)) {
        if (!replaceAll) {
            // Without anyone to ask, an existing file is left alone.
            int choice = reporter.AskReplace(owner, outputPath);
            switch (choice) {
            case ReplaceYes:
                break;
            case ReplaceAll:
                replaceAll = true;
                break;
            case ReplaceNo:
                skipped = true;
                return false;
            case ReplaceCancel:
                cancelled = true;
                return false;
            default:
                return false;
            }
        }
        if (PlatformIsRegularFile(outputPath)) {
            // The file itself is left as it is, attributes included, until
            // the new data is known good (Close).
            replacesExisting = true;
        } else {
            // A device, a link or a directory is no file to put another in
            // the place of: it is opened in place as it is. Read-only would
            // stop that open; its result does not matter, the open reports
            // a failure.
            PlatformSetFileAttributes(outputPath, kAttributeNormal);
        }
    }
    return CreateEntryDirectories();
}

bool ExtractionTarget::CreateEntryDirectories()
{
    char folder[kPathSize];
    CopyText(folder, outputPath, sizeof folder);
    if (!directory)
        StripLastComponent(folder);
    // A root exists whenever its drive does; there is nothing to create.
    // Everything else is made when missing, the destination too, however
    // many separators end it: a configured "{TEMP}setup\\" is a folder to make.
    if (folder[0] == '\0' || IsRootPath(folder))
        return true;
    if (!MakeDirectoryChain(folder)) {
        reporter.Report(owner, KindError, IdCannotCreateFolder, folder);
        return false;
    }
    return true;
}
