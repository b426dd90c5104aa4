// Native local time: the offset is the one in force now (tm_gmtoff), taken
// from the TZ setting, and never the one in force at the converted date.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/platform.h"

namespace {

const FileTime kTicksPerHour = 3600ULL * 10000000ULL;

class TimeZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = getenv("TZ");
        hadZone = tz != nullptr;
        if (hadZone)
            savedZone = tz;
    }
    void TearDown() override
    {
        if (hadZone)
            setenv("TZ", savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void Use(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    bool hadZone = false;
    std::string savedZone;
};

} // namespace

TEST_F(TimeZone, FixedOffsetsShiftBothWays)
{
    struct Case {
        const char* zone;
        int64_t minutes;
    };
    // POSIX TZ signs are west-positive: "EAST-3" is three hours ahead of UTC.
    const Case cases[] = {{"UTC0", 0}, {"EAST-3", 180}, {"WEST+5", -300}, {"HALF-5:30", 330}};
    const FileTime utc = 127197767060000000ULL;
    for (const Case& c : cases) {
        Use(c.zone);
        FileTime local = 0;
        ASSERT_TRUE(PlatformFileTimeToLocalFileTime(utc, &local)) << c.zone;
        EXPECT_EQ(c.minutes * 60 * 10000000, static_cast<int64_t>(local - utc)) << c.zone;
        FileTime back = 0;
        ASSERT_TRUE(PlatformLocalFileTimeToFileTime(local, &back)) << c.zone;
        EXPECT_EQ(utc, back) << c.zone;
    }
}

TEST_F(TimeZone, SummerTimeZonesUseTodaysOffsetForEveryDate)
{
    // A zone whose summer time covers the whole year around now would not
    // tell the dates apart; one with a real switch does.
    Use("CET-1CEST,M3.5.0,M10.5.0/3");
    time_t now = time(nullptr);
    struct tm local;
    ASSERT_NE(nullptr, localtime_r(&now, &local));
    const int64_t expected = static_cast<int64_t>(local.tm_gmtoff) * 10000000;
    const FileTime january = 127197767060000000ULL;              // 2004-01-28
    const FileTime july = january + 180ULL * 24 * kTicksPerHour; // 2004-07-26
    FileTime converted = 0;
    ASSERT_TRUE(PlatformFileTimeToLocalFileTime(january, &converted));
    EXPECT_EQ(expected, static_cast<int64_t>(converted - january));
    ASSERT_TRUE(PlatformFileTimeToLocalFileTime(july, &converted));
    EXPECT_EQ(expected, static_cast<int64_t>(converted - july));
}

TEST_F(TimeZone, ConversionsThatLeaveTheFileTimeRangeFail)
{
    Use("WEST+5");
    FileTime utc = 0;
    EXPECT_FALSE(PlatformFileTimeToLocalFileTime(kTicksPerHour, &utc));
    Use("EAST-3");
    EXPECT_FALSE(PlatformLocalFileTimeToFileTime(kTicksPerHour, &utc));
    EXPECT_FALSE(PlatformFileTimeToLocalFileTime(UINT64_MAX - kTicksPerHour, &utc));
}
