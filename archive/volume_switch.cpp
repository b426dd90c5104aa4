// Moving to the next volume file, inside an entry whose data goes on there or
// at a header that marks a volume's end. The reader only moves forward; the
// user is asked for a volume that is not there, as often as it takes.
#include "archive/archive_reader.h"
#include "archive/volume_name.h"
#include "pathutil/pathutil.h"
#include "report/string_ids.h"

static const char kVolumePromptTitle[] = "Quillmont";

bool ArchiveReader::SwitchVolume()
{
    // A name too long for the path buffer names no file that could be opened;
    // the entry then ends short and its CRC check tells the user.
    if (!NextVolumeName())
        return false;
    if (!OpenNextVolume(static_cast<int>(volumeIndex) + 1))
        return false;
    if (dialog != nullptr)
        dialog->ShowStatus(SourceLine, -1, FindFileNamePart(archivePath));
    ++volumeIndex;
    if (!ReadMainHeader())
        return false;
    return ReadLocalHeader();
}

bool ArchiveReader::NextVolumeName()
{
    return ::NextVolumeName(archivePath, sizeof archivePath);
}

bool ArchiveReader::OpenNextVolume(int number)
{
    if (!WaitForVolume(number))
        return false;
    archiveFile->Close();
    return OpenArchive();
}

bool ArchiveReader::WaitForVolume(int number)
{
    // The program's window owns the prompt, as it owns the replace question.
    while (!FileExists(archivePath)) {
        if (!reporter->AskOkCancel(dialogWindow, IdVolumePrompt, archivePath, number,
                                   kVolumePromptTitle))
            return false;
    }
    return true;
}
