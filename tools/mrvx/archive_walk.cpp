#include "tools/mrvx/archive_walk.h"

#include <string>

#include "tools/mrvx/core_path.h"
#include "tools/mrvx/entry_names.h"

ArchiveWalk::~ArchiveWalk()
{
    if (!opened)
        return;
    if (open)
        reader.Close();
    reader.ReleaseFiles();
}

bool ArchiveWalk::Open(const char* password, ProgressDisplay* display)
{
    opened = true;
    if (!reader.PrepareFiles()) {
        if (ui.errors == 0)
            ui.Error(LocalPathText(reader.ArchivePath()) + " is empty");
        return false;
    }
    reader.SetDisplay(display);
    unsigned errorsBefore = ui.errors;
    open = reader.Open(password);
    // The reader reports what it finds; what it would not (no memory for
    // its buffers) is said here.
    if (!open && ui.errors == errorsBefore)
        ui.Error("out of memory");
    return open;
}

bool ArchiveWalk::Next()
{
    unsigned errorsBefore = ui.errors;
    atEnd = false;
    switch (reader.NextEntry()) {
    case EntryFound:
        break;
    case EntriesEnd:
        // The end record ends the walk silently; damage is reported by the
        // reader, and whatever it might not report is told apart here.
        atEnd = ui.errors == errorsBefore && reader.AtEndRecord();
        if (!atEnd && ui.errors == errorsBefore)
            ui.Error("the archive ends inside an entry's header");
        return false;
    case EntriesCut:
        if (ui.errors == errorsBefore)
            ui.Error("cannot go on with the next volume after " +
                     LocalPathText(reader.ArchivePath()));
        return false;
    }
    entry = reader.Entry();
    storedTotal = entry.storedSize;
    parts = 1;
    localName = LocalEntryName(entry.name);
    return true;
}

bool ArchiveWalk::SkipData()
{
    unsigned errorsBefore = ui.errors;
    uint32_t switchesBefore = reader.VolumeSwitches();
    storedTotal = 0;
    bool passed = reader.PassOverData(&storedTotal);
    parts = 1 + (reader.VolumeSwitches() - switchesBefore);
    if (!passed && ui.errors == errorsBefore)
        ui.Error(std::string("cannot find the volume that continues ") + localName);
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
            ui.Error(localName + ": the data cannot be read");
        return false;
    }
    if (!reader.CrcMatches()) {
        ui.Error(localName + (reader.DataScrambled()
                                  ? ": CRC error (damaged data or wrong password)"
                                  : ": CRC error (damaged data)"));
        return false;
    }
    // A decoder that stopped before the last stored bytes leaves them: pass
    // over them so that the next header is read where it starts.
    if (!reader.PassOverDataLeft()) {
        ui.Error(std::string("the archive ends inside the data of ") + localName);
        return false;
    }
    return true;
}
