// From one entry's header to the next: volume-end headers are followed into
// the next volume, and the entry is described to whoever walks the archive.
#include "archive/archive_reader.h"
#include "archive/entry_time_words.h"
#include "pathutil/pathutil.h"

EntryStep ArchiveReader::NextEntry()
{
    entryName[0] = '\0';
    // The end record, or a header that cannot be read (reported where it was
    // found), ends the walk.
    if (!ReadLocalHeader())
        return EntriesEnd;
    // A volume may hold nothing but its end header: its successor's first
    // header can mark an end again.
    bool switched = true;
    while (switched && (localHeader.entryFlags & kEntryVolumeEnd) != 0)
        switched = SwitchVolume();
    if (!switched)
        return EntriesCut;
    cancelRequested = 0;
    CopyText(entryName, localHeader.name, sizeof entryName);
    return EntryFound;
}

EntryInfo ArchiveReader::Entry() const
{
    EntryInfo entry;
    entry.name = entryName;
    entry.nameTooLong = entryName[0] == '\0' && localHeader.nameLength > kMaxNameLength;
    entry.longNameHead = localHeader.longNameHead;
    entry.unpackedSize = localHeader.unpackedSize;
    entry.storedSize = localHeader.storedSize;
    entry.crc = localHeader.crc;
    entry.attributes = localHeader.attributes;
    entry.directory = (localHeader.attributes & kAttributeDirectory) != 0;
    entry.scrambled = (localHeader.entryFlags & kEntryScrambled) != 0;
    entry.continues = (localHeader.entryFlags & kEntryContinues) != 0;
    entry.method = localHeader.method;
    entry.codingParameters = localHeader.codingParameters;
    // Both words come from one conversion; a time that cannot be converted
    // gives 0 words, which the output side takes as "no time".
    entry.dosDate = 0;
    entry.dosTime = 0;
    if (!EntryWriteTime(localHeader.stamp, hasUtTimes != 0 ? utTimes : nullptr, &entry.writeTime))
        entry.writeTime = 0;
    else
        FileTimeToLocalDos(entry.writeTime, &entry.dosDate, &entry.dosTime);
    return entry;
}
