/*
 * Converts between the platform-neutral FileTime, a 64-bit count, and the Win32 FILETIME, and
 * through it between DOS date and time words and UTC or local file times. Each converter reports
 * failure with false and then leaves its outputs as they were.
 */
#include <windows.h>

#include "platform/common/dos_time.h"
#include "platform/platform.h"

static FILETIME ToFiletime(FileTime time)
{
    FILETIME result;
    // The low 32 bits go to dwLowDateTime and the high 32 to dwHighDateTime; FromFiletime joins
    // them back the same way, so a round trip returns the value unchanged.
    result.dwLowDateTime = static_cast<DWORD>(time & 0xFFFFFFFFu);
    result.dwHighDateTime = static_cast<DWORD>(time >> 32);
    return result;
}

static FileTime FromFiletime(const FILETIME& time)
{
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool PlatformDosDateTimeToFileTime(uint16_t dosDate, uint16_t dosTime, FileTime* result)
{
    // Words that DosWordsAreValid refuses never reach DosDateTimeToFileTime.
    if (!DosWordsAreValid(dosDate, dosTime))
        return false;
    FILETIME converted;
    if (!DosDateTimeToFileTime(dosDate, dosTime, &converted))
        return false;
    *result = FromFiletime(converted);
    return true;
}

bool PlatformFileTimeToDosDateTime(FileTime time, uint16_t* dosDate, uint16_t* dosTime)
{
    // Only times in the half-open range from kFirstDosFileTime to kEndOfDosFileTimes are passed
    // on; any other time returns false without calling FileTimeToDosDateTime.
    if (time < kFirstDosFileTime || time >= kEndOfDosFileTimes)
        return false;
    FILETIME source = ToFiletime(time);
    WORD date = 0;
    WORD clock = 0;
    if (!FileTimeToDosDateTime(&source, &date, &clock))
        return false;
    *dosDate = date;
    *dosTime = clock;
    return true;
}

bool PlatformFileTimeToLocalFileTime(FileTime utc, FileTime* local)
{
    FILETIME source = ToFiletime(utc);
    FILETIME converted;
    if (!FileTimeToLocalFileTime(&source, &converted))
        return false;
    *local = FromFiletime(converted);
    return true;
}

bool PlatformLocalFileTimeToFileTime(FileTime local, FileTime* utc)
{
    FILETIME source = ToFiletime(local);
    FILETIME converted;
    if (!LocalFileTimeToFileTime(&source, &converted))
        return false;
    *utc = FromFiletime(converted);
    return true;
}
