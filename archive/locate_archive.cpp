// Finding the archive inside its file by a forward scan from offset 0. There
// is no pointer to it and no trailer: the first main header signature wins,
// except that one not at offset 0 must be followed by a version the reader
// accepts, since the program's own code holds the same four bytes followed
// by a much larger value.
#include "archive/archive_reader.h"

// Moves back over bytes just read; false (reported by the file) when the
// move fails.
static bool MoveBack(BufferedFile& file, uint32_t count)
{
    return file.Seek(-static_cast<int32_t>(count), BufferedFile::FromCurrent) == 0;
}

bool ArchiveReader::LocateArchive()
{
    BufferedFile& file = *archiveFile;
    uint32_t steps = 0;
    for (;;) {
        // Only checked before each search for the next 'M': the search
        // itself runs to the next one however far it is.
        if (steps >= kScanStepLimit)
            return false;
        uint8_t signature[kSignatureSize];
        do {
            signature[0] = file.ReadByte();
            if (file.errorFlag != 0)
                return false;
            ++steps;
        } while (signature[0] != kSignatureFirstByte);
        bool atFileStart = steps == 1;

        const uint32_t rest = kSignatureSize - 1;
        if (file.Read(signature + 1, rest) != rest)
            return false;
        if (LoadU32(signature) == kMainHeaderSignature) {
            // A plain archive file gets its version checked by ReadMainHeader.
            if (atFileStart)
                return true;
            // The version follows the signature; the position stays after
            // the signature, where ReadMainHeader goes on.
            uint8_t version[2];
            if (file.Read(version, sizeof version) != sizeof version)
                return false;
            if (!MoveBack(file, sizeof version))
                return false;
            if (LoadU16(version) <= kNewestVersion)
                return true;
        }
        // Back to just after the 'M': a signature may start inside the three
        // bytes just read.
        if (!MoveBack(file, rest))
            return false;
        ++steps;
    }
}
