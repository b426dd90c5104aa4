// Calendar arithmetic on file times, shared by the native time conversions
// and their tests: days since 1 January 1601 (proleptic Gregorian) and back.
#pragma once

#include <cstdint>

struct CalendarDate {
    int year;
    int month; // 1-12
    int day;   // 1-31
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Days from 1601-01-01 to the date; the date must be valid and not before 1601.
int64_t DaysSince1601(const CalendarDate& date);
CalendarDate DateFromDaysSince1601(int64_t days);
