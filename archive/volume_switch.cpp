// Moving to the next volume file. Not built yet: a run that needs a further
// volume ends there, inside an entry as a short read (the entry then fails
// its CRC check) and at a volume-end header as the end of the walk.
// NextVolumeName, OpenNextVolume and WaitForVolume belong here.
#include "archive/archive_reader.h"

bool ArchiveReader::SwitchVolume()
{
    return false;
}
