/*
 * Turns a UTC file time into local DOS date and time words; any failed step leaves both words 0.
 */
#include "archive/entry_time_words.h"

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
