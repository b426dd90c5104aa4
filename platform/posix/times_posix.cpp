#include <time.h>

#include "platform/common/calendar.h"
#include "platform/platform.h"

static const uint64_t kTicksPerSecond = 10000000;
static const uint64_t kSecondsPerDay = 86400;

bool PlatformDosDateTimeToFileTime(uint16_t dosDate, uint16_t dosTime, FileTime* result)
{
    CalendarDate date;
    date.year = 1980 + (dosDate >> 9);
    date.month = (dosDate >> 5) & 0x0F;
    date.day = dosDate & 0x1F;
    unsigned hour = dosTime >> 11;
    unsigned minute = (dosTime >> 5) & 0x3F;
    unsigned second = (dosTime & 0x1F) * 2;
    if (date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > DaysInMonth(date.year, date.month) || hour > 23 || minute > 59 || second > 59)
        return false;
    uint64_t seconds = static_cast<uint64_t>(DaysSince1601(date)) * kSecondsPerDay +
                       hour * 3600 + minute * 60 + second;
    *result = seconds * kTicksPerSecond;
    return true;
}

bool PlatformFileTimeToDosDateTime(FileTime time, uint16_t* dosDate, uint16_t* dosTime)
{
    // Checked before the calendar sees the day count, so huge times cannot overflow it.
    static const CalendarDate firstDayAfterRange = {2108, 1, 1};
    if (time / kTicksPerSecond >= static_cast<uint64_t>(DaysSince1601(firstDayAfterRange)) * kSecondsPerDay)
        return false;
    uint64_t seconds = time / kTicksPerSecond;
    CalendarDate date = DateFromDaysSince1601(static_cast<int64_t>(seconds / kSecondsPerDay));
    if (date.year < 1980 || date.year > 2107)
        return false;
    unsigned secondOfDay = static_cast<unsigned>(seconds % kSecondsPerDay);
    unsigned hour = secondOfDay / 3600;
    unsigned minute = secondOfDay / 60 % 60;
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
    if (localtime_r(&now, &local) == nullptr)
        return 0;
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
