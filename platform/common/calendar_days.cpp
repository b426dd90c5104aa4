// Days since 1601 and back, apart from the month rules: their 64-bit
// divisions would bring libgcc's helpers into the stub, which converts its
// times through the system instead.
#include "platform/common/calendar.h"

// Days in the months of a year before the given month, for a common year.
static int DaysBeforeMonth(int month)
{
    static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return before[month - 1];
}

int64_t DaysSince1601(const CalendarDate& date)
{
    // 1601 opens a 400-year Gregorian cycle, so the leap days before a year
    // come straight from the number of whole years since then.
    int64_t years = date.year - 1601;
    int64_t days = years * 365 + years / 4 - years / 100 + years / 400;
    days += DaysBeforeMonth(date.month);
    if (date.month > 2 && IsLeapYear(date.year))
        ++days;
    return days + date.day - 1;
}

CalendarDate DateFromDaysSince1601(int64_t days)
{
    const int64_t daysIn400Years = 146097;
    const int64_t daysIn100Years = 36524;
    const int64_t daysIn4Years = 1461;
    int64_t year = 1601 + 400 * (days / daysIn400Years);
    days %= daysIn400Years;
    // The last century of a cycle and the last year of a 4-year run are one
    // day longer: clamp so 31 December of their leap years stays in them.
    int64_t centuries = days / daysIn100Years;
    if (centuries == 4)
        centuries = 3;
    days -= centuries * daysIn100Years;
    int64_t quads = days / daysIn4Years;
    days -= quads * daysIn4Years;
    int64_t singles = days / 365;
    if (singles == 4)
        singles = 3;
    days -= singles * 365;
    year += 100 * centuries + 4 * quads + singles;

    CalendarDate date;
    date.year = static_cast<int>(year);
    date.month = 1;
    while (days >= DaysInMonth(date.year, date.month)) {
        days -= DaysInMonth(date.year, date.month);
        ++date.month;
    }
    date.day = static_cast<int>(days) + 1;
    return date;
}
