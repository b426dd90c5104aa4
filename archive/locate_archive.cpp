// Finding the archive inside its file by a forward scan from offset 0. There
// is no pointer to it and no trailer: the first main header signature wins,
// except that one not at offset 0 must be followed by a version the reader
// accepts, since the program's own code holds the same four bytes followed
// by a much larger value.
#include "archive/archive_reader.h"

enum : uint32_t { kScanStepLimit = 100000 };

bool ArchiveReader::LocateArchive()
{
    BufferedFile& file = *archiveFile;
    uint32_t steps = 0;
    for (;;) {
        // Only checked before each search for the next 'M': the search
        // itself runs to the next one however far it is.
        if (steps >= kScanStepLimit)
            return false;
        uint8_t byte;
        do {
            byte = file.ReadByte();
            if (file.errorFlag != 0)
                return false;
            ++steps;
        } while (byte != 0x4D);
        bool atFileStart = steps == 1;

        uint8_t rest[3];
        if (file.Read(rest, 3) != 3)
            return false;
        if (rest[0] == 0x56 && rest[1] == 0x01 && rest[2] == 0x02) {
            // A plain archive file gets its version checked by ReadMainHeader.
            if (atFileStart)
                return true;
            uint8_t version[2];
            if (file.Read(version, 2) != 2)
                return false;
            if (file.Seek(-2, 1) != 0)
                return false;
            if (LoadU16(version) <= 1)
                return true;
        }
        // Back to just after the 'M': a signature may start inside the three
        // bytes just read.
        if (file.Seek(-3, 1) != 0)
            return false;
        ++steps;
    }
}
