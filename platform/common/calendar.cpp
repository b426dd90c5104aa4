/*
 * Gregorian leap years and month lengths, for the calendar arithmetic.
 */
#include "platform/common/calendar.h"

bool IsLeapYear(int year)
{
    // So 2000 is a leap year but 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return lengths[month - 1];
}
