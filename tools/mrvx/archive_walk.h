// Walking an archive's entries for listing and testing, with the reader's
// own steps: its header reading, its volume switch and its data pump. The
// extraction itself is extract/'s ExtractAll.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive_reader.h"
#include "tools/mrvx/console_ui.h"

class ArchiveWalk {
public:
    ArchiveWalk(ArchiveReader& reader, ConsoleUi& ui) : reader(reader), ui(ui) {}
    ~ArchiveWalk();

    // Opens the archive and reads its main header; false after a message.
    bool Open(const char* password, ProgressDisplay* display);
    // The next entry, in `entry` (volume-end headers are followed); false at
    // the end record or after a message.
    bool Next();
    // Passes over the current entry's data in every volume it spans.
    bool SkipData();
    // Decodes the current entry without writing anything; true when the data
    // ended and its CRC-32 is the header's (the last part's, for a split
    // entry). The reader reports what it finds; a CRC mismatch is reported here.
    bool TestData();
    // True when the last Next() met the end record rather than damage.
    bool AtEnd() const { return atEnd; }

    EntryInfo entry = {};
    // Of the current entry, over all its parts.
    uint64_t storedTotal = 0;
    uint32_t parts = 0;
    // Its name in the local encoding (tools/mrvx/entry_names.h).
    std::string localName;

private:
    ArchiveReader& reader;
    ConsoleUi& ui;
    bool opened = false;
    bool open = false;
    bool atEnd = false;
};
