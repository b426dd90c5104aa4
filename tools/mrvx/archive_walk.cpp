#include "tools/mrvx/archive_walk.h"

#include <string>

ArchiveWalk::~ArchiveWalk()
{
    if (!opened)
        return;
    if (reader.archiveFile != nullptr)
        reader.archiveFile->Close();
    reader.FreeIoBuffers();
    reader.ReleaseFiles();
}

bool ArchiveWalk::Open(const char* password, ProgressDisplay* display)
{
    opened = true;
    if (!reader.PrepareFiles()) {
        if (ui.errors == 0)
            ui.Error(std::string(reader.archivePath) + " is empty");
        return false;
    }
    reader.SetDisplay(display);
    if (!reader.AllocIoBuffers()) {
        ui.Error("out of memory");
        return false;
    }
    if (!reader.OpenArchive() || !reader.ReadMainHeader())
        return false;
    CopyText(reader.password, password, sizeof reader.password);
    reader.passwordGiven = 1;
    reader.DeriveScrambleKey();
    return true;
}

bool ArchiveWalk::Next()
{
    unsigned errorsBefore = ui.errors;
    atEnd = false;
    if (!reader.ReadLocalHeader()) {
        // The end record ends the walk silently; damage is reported by the
        // reader, and whatever it might not report is told apart here.
        atEnd = ui.errors == errorsBefore && reader.archiveFile->errorFlag == 0 &&
                !reader.archiveFile->AtEnd();
        if (!atEnd && ui.errors == errorsBefore)
            ui.Error("the archive ends inside an entry's header");
        return false;
    }
    if ((reader.localHeader.entryFlags & kEntryVolumeEnd) != 0 && !reader.SwitchVolume()) {
        if (ui.errors == errorsBefore)
            ui.Error("cannot go on with the next volume after " +
                     std::string(reader.archivePath));
        return false;
    }
    storedTotal = reader.localHeader.storedSize;
    parts = 1;
    CopyText(reader.entryName, reader.localHeader.name, sizeof reader.entryName);
    return true;
}

bool ArchiveWalk::SkipData()
{
    unsigned errorsBefore = ui.errors;
    uint32_t switchesBefore = reader.volumeIndex;
    storedTotal = 0;
    bool passed = reader.PassOverEntryData(&storedTotal);
    parts = 1 + (reader.volumeIndex - switchesBefore);
    if (!passed && ui.errors == errorsBefore)
        ui.Error(std::string("cannot find the volume that continues ") + reader.entryName);
    return passed;
}

bool ArchiveWalk::TestData()
{
    // Decoding, CRC and progress run as in an extraction; the data goes
    // nowhere.
    class Discard final : public EntrySink {
    public:
        bool Take(const uint8_t*, uint32_t) override { return true; }
    } discard;
    unsigned errorsBefore = ui.errors;
    bool pumped = reader.ReadData(&discard);
    if (!pumped) {
        if (ui.errors == errorsBefore)
            ui.Error(std::string(reader.entryName) + ": the data cannot be read");
        return false;
    }
    if (reader.runningCrc != reader.localHeader.crc) {
        ui.Error(std::string(reader.entryName) +
                 ((reader.localHeader.entryFlags & kEntryScrambled) != 0
                      ? ": CRC error (damaged data or wrong password)"
                      : ": CRC error (damaged data)"));
        return false;
    }
    // A decoder that stopped before the last stored bytes leaves them: pass
    // over them so that the next header is read where it starts.
    if (reader.remainingStored != 0 && !reader.archiveFile->Skip(reader.remainingStored)) {
        ui.Error(std::string("the archive ends inside the data of ") + reader.entryName);
        return false;
    }
    return true;
}
