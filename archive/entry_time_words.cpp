#include "archive/entry_time_words.h"

#include "archive/records.h"

void StoredDosToLocalDos(uint32_t stamp, uint16_t* dosDate, uint16_t* dosTime)
{
    *dosDate = 0;
    *dosTime = 0;
    FileTime utc;
    if (!StampToFileTime(stamp, &utc))
        return;
    FileTimeToLocalDos(utc, dosDate, dosTime);
}

void FileTimeToLocalDos(FileTime utc, uint16_t* dosDate, uint16_t* dosTime)
{
    *dosDate = 0;
    *dosTime = 0;
    FileTime local;
    if (!PlatformFileTimeToLocalFileTime(utc, &local))
        return;
    uint16_t date;
    uint16_t time;
    if (!PlatformFileTimeToDosDateTime(local, &date, &time))
        return;
    *dosDate = date;
    *dosTime = time;
}
