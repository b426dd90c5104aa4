#include "tools/mrvx/archive_walk.h"

#include <string>

#include "tools/mrvx/core_path.h"
#include "tools/mrvx/entry_names.h"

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
            ui.Error(LocalPathText(reader.archivePath) + " is empty");
        return false;
    }
    reader.SetExtractionTarget(password, "", display);
    if (!reader.AllocIoBuffers()) {
        ui.Error("out of memory");
        return false;
    }
    if (!reader.OpenArchive() || !reader.ReadMainHeader())
        return false;
    if (reader.passwordGiven == 1)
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
                     LocalPathText(reader.archivePath));
        return false;
    }
    storedTotal = reader.localHeader.storedSize;
    parts = 1;
    CopyText(reader.entryName, reader.localHeader.name, sizeof reader.entryName);
    localName = LocalEntryName(reader.entryName);
    // The reader's own messages (a model that was never built) name it too.
    if (localName.size() < sizeof reader.entryName)
        CopyText(reader.entryName, localName.c_str(), sizeof reader.entryName);
    reader.entrySize = reader.localHeader.unpackedSize;
    reader.entryAttributes = reader.localHeader.attributes;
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
        ui.Error(std::string("cannot find the volume that continues ") + localName);
    return passed;
}

bool ArchiveWalk::TestData()
{
    // The data pump writes to the reader's output file only when there is
    // one: without it, decoding, CRC and progress run as in an extraction.
    BufferedFile* output = reader.outputFile;
    reader.outputFile = nullptr;
    reader.skipEntry = 0;
    unsigned errorsBefore = ui.errors;
    bool pumped = reader.PumpEntryData();
    reader.outputFile = output;
    if (!pumped) {
        if (ui.errors == errorsBefore)
            ui.Error(localName + ": the data cannot be read");
        return false;
    }
    if (reader.runningCrc != reader.localHeader.crc) {
        ui.Error(localName +
                 ((reader.localHeader.entryFlags & kEntryScrambled) != 0
                      ? ": CRC error (damaged data or wrong password)"
                      : ": CRC error (damaged data)"));
        return false;
    }
    // A decoder that stopped before the last stored bytes leaves them: pass
    // over them so that the next header is read where it starts.
    if (reader.remainingStored != 0 && !reader.archiveFile->Skip(reader.remainingStored)) {
        ui.Error(std::string("the archive ends inside the data of ") + localName);
        return false;
    }
    return true;
}
