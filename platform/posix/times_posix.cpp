/*
 * Converts DOS date and time words to and from 100-nanosecond ticks counted from 1601, and moves
 * tick counts between UTC and local time by the offset in force now.
 */
#include <time.h>

#include "platform/common/calendar.h"
#include "platform/common/dos_time.h"
#include "platform/platform.h"

static const uint64_t kTicksPerSecond = 10000000;
static const uint64_t kSecondsPerDay = 86400;

bool PlatformDosDateTimeToFileTime(uint16_t dosDate, uint16_t dosTime, FileTime* result)
{
    if (!DosWordsAreValid(dosDate, dosTime))
        return false;
    CalendarDate date;
    // The year counts from 1980 in bits 9 to 15, the month is bits 5 to 8 and the day bits 0 to 4,
    // so 0x2821 is 2000-01-01.
    date.year = 1980 + (dosDate >> 9);
    date.month = (dosDate >> 5) & 0x0F;
    date.day = dosDate & 0x1F;
    // Hours sit in bits 11 to 15, minutes in bits 5 to 10 and two-second units in bits 0 to 4, so
    // 0x6A4F is 13:18:30, or 47910 seconds into the day.
    uint64_t seconds = static_cast<uint64_t>(DaysSince1601(date)) * kSecondsPerDay +
                       (dosTime >> 11) * 3600u + ((dosTime >> 5) & 0x3F) * 60u +
                       (dosTime & 0x1F) * 2u;
    *result = seconds * kTicksPerSecond;
    return true;
}

bool PlatformFileTimeToDosDateTime(FileTime time, uint16_t* dosDate, uint16_t* dosTime)
{
    if (time < kFirstDosFileTime || time >= kEndOfDosFileTimes)
        return false;
    uint64_t seconds = time / kTicksPerSecond;
    CalendarDate date = DateFromDaysSince1601(static_cast<int64_t>(seconds / kSecondsPerDay));
    unsigned secondOfDay = static_cast<unsigned>(seconds % kSecondsPerDay);
    unsigned hour = secondOfDay / 3600;
    unsigned minute = secondOfDay / 60 % 60;
    // Odd seconds are dropped when halved for the DOS word, so 13:18:31 comes back as 13:18:30.
    unsigned second = secondOfDay % 60;
    *dosDate = static_cast<uint16_t>(((date.year - 1980) << 9) | (date.month << 5) | date.day);
    *dosTime = static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
    return true;
}

// The offset of local time from UTC in force now, in 100-nanosecond ticks.
static int64_t CurrentOffsetTicks()
{
    time_t now = time(nullptr);
    struct tm local;
    // When local time cannot be found, the offset is 0 and no shift is applied.
    if (localtime_r(&now, &local) == nullptr)
        return 0;
    // tm_gmtoff is seconds east of UTC, so UTC+2 gives 7200 seconds, or 72,000,000,000 ticks.
    return static_cast<int64_t>(local.tm_gmtoff) * static_cast<int64_t>(kTicksPerSecond);
}

// Adds a signed offset; false when the result would leave the unsigned range.
static bool Shift(FileTime time, int64_t offset, FileTime* result)
{
    if (offset < 0 && time < static_cast<uint64_t>(-offset))
        return false;
    if (offset > 0 && time > UINT64_MAX - static_cast<uint64_t>(offset))
        return false;
    *result = time + static_cast<uint64_t>(offset);
    return true;
}

bool PlatformFileTimeToLocalFileTime(FileTime utc, FileTime* local)
{
    return Shift(utc, CurrentOffsetTicks(), local);
}

bool PlatformLocalFileTimeToFileTime(FileTime local, FileTime* utc)
{
    return Shift(local, -CurrentOffsetTicks(), utc);
}
