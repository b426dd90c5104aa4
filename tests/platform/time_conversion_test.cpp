// DOS date/time words and file times. The expected file times come from an
// independent calendar (Python's datetime); the same table runs against the
// native arithmetic and against the real Win32 functions under Wine, so the
// two implementations are held to one another.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// One FileTime tick is 100 ns, so a second is ten million ticks and a day is 864,000,000,000.
const FileTime kTicksPerSecond = 10000000;
const FileTime kTicksPerDay = 86400 * kTicksPerSecond;

// One DOS date word and time word, and the file time they must give. The date holds year-1980 in
// bits 15-9, month in 8-5 and day in 4-0. The time holds hour in 15-11, minute in 10-5 and seconds
// halved in 4-0.
struct DosCase {
    uint16_t date;
    uint16_t time;
    FileTime expected; // 0: the words are invalid
    const char* what;
};

// Worked row: 0x303C gives year 0x303C>>9 = 24, that is 2004, then month (0x303C>>5)&15 = 1 and
// day 0x3C&31 = 28. 0x7A4D gives 15 h, 18 min and 13*2 = 26 s. Each invalid row pushes one field
// past its range; 0x001E, for instance, puts 30 in the seconds field, meaning 60 s.
const DosCase kDosCases[] = {
    {0x303C, 0x7A4D, 127197767060000000ULL, "2004-01-28 15:18:26"},
    {0x0021, 0x0000, 119600064000000000ULL, "1980-01-01 00:00:00, the first DOS time"},
    {0xFF9F, 0xBF7D, 159992927980000000ULL, "2107-12-31 23:59:58, the last DOS time"},
    {0x285D, 0x6000, 125962992000000000ULL, "2000-02-29 12:00:00, a 400-year leap day"},
    {0xF05C, 0xBF7D, 157520159980000000ULL, "2100-02-28 23:59:58"},
    {0xF061, 0x0000, 157520160000000000ULL, "2100-03-01, 2100 has no 29 February"},
    {0x585D, 0x0842, 133536421240000000ULL, "2024-02-29 01:02:04"},
    {0x0000, 0x0000, 0, "a stamp of 0 (month 0, day 0)"},
    {0x3001, 0x0000, 0, "month 0"},
    {0x31A1, 0x0000, 0, "month 13"},
    {0x3020, 0x0000, 0, "day 0"},
    {0x305E, 0x0000, 0, "30 February 2004"},
    {0x2A5D, 0x0000, 0, "29 February 2001"},
    {0xF05D, 0x0000, 0, "29 February 2100"},
    {0x309F, 0x0000, 0, "31 April"},
    {0x303C, 0xC000, 0, "hour 24"},
    {0x303C, 0x0780, 0, "minute 60"},
    {0x303C, 0x001E, 0, "second 60"},
};

} // namespace

TEST(DosTime, WordsToFileTimeAndInvalidWordsFail)
{
    for (const DosCase& c : kDosCases) {
        // A nonzero start value, so a success that never writes the result shows up on the valid
        // rows.
        FileTime result = 12345;
        bool converted = PlatformDosDateTimeToFileTime(c.date, c.time, &result);
        if (c.expected == 0) {
            EXPECT_FALSE(converted) << c.what;
        } else {
            ASSERT_TRUE(converted) << c.what;
            EXPECT_EQ(c.expected, result) << c.what;
        }
    }
}

TEST(DosTime, FileTimeToWordsRoundsDownAndKeepsToTheDosRange)
{
    struct Case {
        FileTime time;
        bool converts;
        uint16_t date;
        uint16_t time16;
        const char* what;
    };
    const Case cases[] = {
        {127197767060000000ULL, true, 0x303C, 0x7A4D, "2004-01-28 15:18:26"},
        {127197767070000000ULL, true, 0x303C, 0x7A4D, "an odd second goes down to the even one"},
        {127197767079999999ULL, true, 0x303C, 0x7A4D, "fractions are dropped"},
        {119600064000000000ULL, true, 0x0021, 0x0000, "1980-01-01 00:00:00"},
        {159992927999999999ULL, true, 0xFF9F, 0xBF7D, "the last tick of 2107"},
        {119600063990000000ULL, false, 0, 0, "1979-12-31 23:59:59"},
        {159992928000000000ULL, false, 0, 0, "2108-01-01 00:00:00"},
        {0, false, 0, 0, "1601-01-01"},
    };
    for (const Case& c : cases) {
        // Patterned start values, so words left unwritten cannot pass by matching the expected
        // words.
        uint16_t date = 0xAAAA;
        uint16_t time = 0xAAAA;
        bool converted = PlatformFileTimeToDosDateTime(c.time, &date, &time);
        EXPECT_EQ(c.converts, converted) << c.what;
        // The words are compared only when both sides agree the conversion succeeds; a
        // disagreement is already reported on the line above.
        if (c.converts && converted) {
            EXPECT_EQ(c.date, date) << c.what;
            EXPECT_EQ(c.time16, time) << c.what;
        }
    }
}

TEST(DosTime, EveryDayOfTheDosRangeConvertsBothWaysOneDayApart)
{
    // Walks every calendar day from 1980 to 2107 without using the code under test, with the
    // Gregorian leap rule: 2000 is a leap year, 2100 is not.
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    FileTime previous = 0;
    int days = 0;
    for (int year = 1980; year <= 2107; ++year) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
            for (int day = 1; day <= length; ++day, ++days) {
                // Packed as a DOS date word: 2004-01-28 gives (24<<9)|(1<<5)|28 = 0x303C.
                uint16_t date = static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
                FileTime midnight = 0;
                ASSERT_TRUE(PlatformDosDateTimeToFileTime(date, 0, &midnight))
                    << year << "-" << month << "-" << day;
                // The first day has no predecessor. After it, each midnight must lie exactly one
                // day past the one before, which catches a missing or extra leap day anywhere in
                // the range.
                if (days > 0) {
                    ASSERT_EQ(previous + kTicksPerDay, midnight)
                        << year << "-" << month << "-" << day;
                }
                previous = midnight;
                uint16_t backDate = 0;
                uint16_t backTime = 0xFFFF;
                // 23:59:58 is the last time of a day at two-second resolution. It must come back
                // as the same date with 0xBF7D, without crossing into the next day.
                FileTime lastEvenSecond = midnight + kTicksPerDay - 2 * kTicksPerSecond;
                ASSERT_TRUE(PlatformFileTimeToDosDateTime(lastEvenSecond, &backDate, &backTime));
                ASSERT_EQ(date, backDate) << year << "-" << month << "-" << day;
                ASSERT_EQ(0xBF7D, backTime);
            }
        }
    }
    // 128 years of 365 days make 46720. The 31 leap days (every fourth year from 1980 to 2104,
    // less 2100) bring it to 46751.
    EXPECT_EQ(46751, days); // 1980-01-01 to 2107-12-31
}

TEST(LocalTime, LocalAndUtcUndoEachOtherWithOneOffsetForAllDates)
{
    const FileTime winter = 127197767060000000ULL; // 2004-01-28
    const FileTime summer = winter + 180 * kTicksPerDay;
    FileTime localWinter = 0;
    FileTime localSummer = 0;
    ASSERT_TRUE(PlatformFileTimeToLocalFileTime(winter, &localWinter));
    ASSERT_TRUE(PlatformFileTimeToLocalFileTime(summer, &localSummer));
    // The offset in force now applies to every date, whatever its season.
    EXPECT_EQ(static_cast<int64_t>(localWinter - winter),
              static_cast<int64_t>(localSummer - summer));
    // Each local time must convert back to the original time exactly.
    FileTime back = 0;
    ASSERT_TRUE(PlatformLocalFileTimeToFileTime(localWinter, &back));
    EXPECT_EQ(winter, back);
    ASSERT_TRUE(PlatformLocalFileTimeToFileTime(localSummer, &back));
    EXPECT_EQ(summer, back);
}
