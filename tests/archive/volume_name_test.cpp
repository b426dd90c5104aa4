// The names of further volumes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/archive_reader.h"
#include "archive/volume_name.h"

namespace {

std::string Next(const std::string& path)
{
    char buffer[kPathSize] = {};
    strncpy(buffer, path.c_str(), sizeof buffer - 1);
    if (!NextVolumeName(buffer, sizeof buffer))
        return "<failed>";
    return buffer;
}

TEST(NextVolumeName, FollowsTheNamingRule)
{
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"C:\\Setup\\archive.exe", "C:\\Setup\\archive-000.mrv"},
        {"C:\\Setup\\archive-000.mrv", "C:\\Setup\\archive-001.mrv"},
        {"C:\\Setup\\archive-009.mrv", "C:\\Setup\\archive-010.mrv"},
        {"C:\\Setup\\archive-099.mrv", "C:\\Setup\\archive-100.mrv"},
        {"C:\\Setup\\archive-998.mrv", "C:\\Setup\\archive-999.mrv"},
        // Only the last extension goes.
        {"C:\\Data\\set.up.exe", "C:\\Data\\set.up-000.mrv"},
        // A dot before a space or in a folder is no extension.
        {"C:\\Data\\v1.0 final", "C:\\Data\\v1.0 final-000.mrv"},
        {"C:\\my.dir\\setup", "C:\\my.dir\\setup-000.mrv"},
        // A dash in a folder name is not the counter's and cuts nothing.
        {"C:\\my-dir\\setup.exe", "C:\\my-dir\\setup-000.mrv"},
        {"C:\\my-dir\\setup-000.mrv", "C:\\my-dir\\setup-001.mrv"},
        {"C:\\dir-123\\setup.exe", "C:\\dir-123\\setup-000.mrv"},
        {"D:setup-004.mrv", "D:setup-005.mrv"},
        // A dash in the file name that is no counter stays part of the name.
        {"C:\\Setup\\my-setup.exe", "C:\\Setup\\my-setup-000.mrv"},
        {"C:\\Setup\\disk-12.exe", "C:\\Setup\\disk-12-000.mrv"},
        {"C:\\Setup\\disk-12a.exe", "C:\\Setup\\disk-12a-000.mrv"},
        {"C:\\Setup\\disk-.exe", "C:\\Setup\\disk--000.mrv"},
        // Past -999 the counter grows a digit.
        {"C:\\Setup\\archive-999.mrv", "C:\\Setup\\archive-1000.mrv"},
        {"C:\\Setup\\archive-1000.mrv", "C:\\Setup\\archive-1001.mrv"},
        {"C:\\Setup\\archive-9999.mrv", "C:\\Setup\\archive-10000.mrv"},
        {"archive", "archive-000.mrv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.to, Next(c.from)) << c.from;
}

TEST(NextVolumeName, CountsOnFromTheFirstVolume)
{
    char path[kPathSize] = "C:\\Setup\\archive.exe";
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(NextVolumeName(path, sizeof path));
    EXPECT_STREQ("C:\\Setup\\archive-010.mrv", path);
}

TEST(NextVolumeName, RefusesANameThatDoesNotFitAndLeavesThePath)
{
    // 250 characters: the new name has 254, one too many for a buffer of
    // 254 bytes and just right for one of 255.
    std::string path = "C:\\" + std::string(243, 'a') + ".exe";
    ASSERT_EQ(250u, path.size());
    char buffer[kPathSize] = {};
    strcpy(buffer, path.c_str());
    EXPECT_FALSE(NextVolumeName(buffer, 254));
    EXPECT_EQ(path, buffer);
    EXPECT_TRUE(NextVolumeName(buffer, 255));
    EXPECT_EQ(254u, strlen(buffer));

    char tooLong[kPathSize] = {};
    memset(tooLong, 'b', kPathSize - 1);
    EXPECT_FALSE(NextVolumeName(tooLong, sizeof tooLong));
    EXPECT_EQ(size_t(kPathSize - 1), strlen(tooLong));
}

} // namespace
