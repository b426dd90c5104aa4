// Faults caught: a stored stamp read as local time (the file's time then
// moves with the time zone); a "UT" time not rounded to the even second, or
// not taking the stamp's place; a stamp of 0 applied; attributes applied when
// only the archive bit is set, the archive bit not going with the others, a
// failed attribute change not reported or failing the entry.
#include <gtest/gtest.h>

#include "output/entry_times.h"
#include "tests/archive/extraction_fixture.h"
#include "tests/output/file_facts.h"

namespace {

const uint32_t kStamp = 0x303C7A4D;                 // 2004-01-28 15:18:26
const FileTime kStampAsUtc = 127197767060000000ULL; // the same, as UTC
const FileTime kOneSecond = 10000000ULL;
const FileTime kFirst = 119600064000000000ULL; // 1980-01-01 00:00:00 UTC
const FileTime kEnd = 159992928000000000ULL;   // 2108-01-01 00:00:00 UTC

struct TimeCase {
    const char* what;
    uint32_t stamp;
    bool withUt;
    FileTime utWrite;
    bool applied;
    FileTime expected;
};

void CheckTimes(const char* zone)
{
    const TimeCase cases[] = {
        {"stamp, read as UTC", kStamp, false, 0, true, kStampAsUtc},
        {"UT odd second and fraction, rounded down", kStamp, true,
         kStampAsUtc + 61 * kOneSecond + 1234567, true, kStampAsUtc + 60 * kOneSecond},
        {"UT even second kept", 0, true, kStampAsUtc - 3600 * kOneSecond, true,
         kStampAsUtc - 3600 * kOneSecond},
        {"stamp 0 is not applied", 0, false, 0, false, 0},
        {"stamp of day 0 is not applied", 0x30207A4D, false, 0, false, 0},
        {"UT before 1980 is not applied", kStamp, true, 116444736000000000ULL, false, 0},
        // The range's ends are UTC instants, the same in every zone.
        {"UT at the first instant of 1980", kStamp, true, kFirst, true, kFirst},
        {"UT a second before 1980 is not applied", kStamp, true, kFirst - kOneSecond, false, 0},
        {"UT at the last even second of 2107", kStamp, true, kEnd - kOneSecond, true,
         kEnd - 2 * kOneSecond},
        {"UT at 2108 is not applied", kStamp, true, kEnd, false, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(std::string(zone) + ": " + c.what);
        Extraction run;
        ArchiveWriter writer;
        WriterEntry e = StoredEntry("t.txt", TextBytes("t"), c.stamp);
        if (c.withUt)
            AppendUtRecord(e.extra, 1, 2, c.utWrite);
        writer.Add(e);
        EXPECT_EQ(run.Run(writer), 1);
        FileTime written = 0;
        ASSERT_TRUE(LastWriteTime(run.Out("t.txt"), &written));
        if (c.applied) {
            EXPECT_EQ(written, c.expected);
        } else {
            // Left at the moment of extraction, long after 2004.
            EXPECT_GT(written, kStampAsUtc + 365ULL * 86400 * kOneSecond);
        }
    }
}

TEST(EntryTimes, StampAndUtTimeReachTheFileWhateverTheTimeZone)
{
    const char* zones[] = {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0",
                           "IST-5:30"};
    if (!UseTimeZone(zones[0])) {
        // The zone comes from outside: ctest runs this program under several.
        CheckTimes("zone of the environment");
        return;
    }
    for (const char* zone : zones) {
        ASSERT_TRUE(UseTimeZone(zone));
        CheckTimes(zone);
    }
    UseTimeZone("UTC0");
}

TEST(EntryAttributes, AppliedAfterTheTimesAndOnlyWhenWorthIt)
{
    struct Case {
        uint32_t attributes;
        bool directory;
        bool readOnly;
        uint32_t windowsAttributes; // what the Win32 build must show
    } cases[] = {
        {0x20, false, false, 0x20},
        {0x21, false, true, 0x21},
        {0x01, false, true, 0x01},
        {0x10, true, false, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Extraction run;
        ArchiveWriter writer;
        if (c.directory) {
            writer.Add(DirectoryEntry("e", c.attributes));
        } else {
            WriterEntry e = StoredEntry("e", TextBytes("x"), kStamp);
            e.attributes = c.attributes;
            writer.Add(e);
        }
        EXPECT_EQ(run.Run(writer), 1);
        EXPECT_TRUE(run.ui.messages.empty());
        uint32_t found = FileAttributes(run.Out("e"));
        ASSERT_NE(found, ~0u);
        EXPECT_EQ((found & 0x01) != 0, c.readOnly);
        EXPECT_EQ((found & 0x10) != 0, c.directory);
#ifdef _WIN32
        // Wine reports the archive bit on every file it has not been told
        // otherwise about, so that bit cannot be checked there.
        EXPECT_EQ(found & ~0x20u, c.windowsAttributes & ~0x20u);
#endif
        if (!c.directory) {
            // The times went on before the file became read-only.
            FileTime written = 0;
            ASSERT_TRUE(LastWriteTime(run.Out("e"), &written));
            UseTimeZone("UTC0");
            EXPECT_EQ(written, kStampAsUtc);
        }
    }
}

TEST(EntryAttributes, AFailedChangeIsAWarningNamingThePath)
{
    struct Case {
        uint32_t attributes;
        bool reported;
    } cases[] = {{0x20, false}, {0x00, false}, {0x21, true}, {0x02, true}, {0x10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Extraction run;
        std::string missing = run.folder.Path("missing\\file");
        Reporter reporter(&run.ui);
        EXPECT_TRUE(
            ApplyFileAttributes(reporter, run.display.window, missing.c_str(), c.attributes));
        std::vector<std::string> expected;
        if (c.reported)
            expected.push_back(Box(2, 224, missing));
        EXPECT_EQ(run.Boxes(), expected);
        if (c.reported) {
            EXPECT_EQ(run.ui.messages[0].owner, run.display.window);
        }
    }
}

} // namespace
