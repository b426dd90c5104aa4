// The names of further volumes, as the reader follows them and as the
// writers name the volumes they make.
// Faults caught: a counter stepped wrongly or searched outside the file
// name; a name cut past its buffer; writers naming a volume the reader
// would not look for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/volume_name.h"
#include "pathutil/pathutil.h"
#include "tools/writer/archive_writer.h"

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

// The packer names its volumes with VolumeName: each must be the one the
// reader derives from the volume before it.
TEST(VolumeNames, FollowTheReadersRule)
{
    struct Case {
        const char* first;
        uint32_t index;
        const char* expected;
    };
    const Case cases[] = {
        {"/tmp/a/set.mrv", 0, "/tmp/a/set.mrv"},
        {"/tmp/a/set.mrv", 1, "/tmp/a/set-000.mrv"},
        {"/tmp/a/set.mrv", 2, "/tmp/a/set-001.mrv"},
        {"C:\\Data\\set.up.exe", 1, "C:\\Data\\set.up-000.mrv"},
        {"/tmp/a/set", 11, "/tmp/a/set-010.mrv"},
        {"/tmp/a.b/set", 1, "/tmp/a.b/set-000.mrv"},
        {"/tmp/my disk.x/set", 101, "/tmp/my disk.x/set-100.mrv"},
        // A first name that ends in a counter already goes on counting.
        {"/tmp/a/set-123.exe", 1, "/tmp/a/set-124.mrv"},
        {"/tmp/a/set-123.exe", 2, "/tmp/a/set-125.mrv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeName(c.first, c.index), c.expected) << c.first << " " << c.index;
}

TEST(VolumeNames, AnyLengthForTheWriterOnlyWhatFitsForTheReader)
{
    // Longer than the reader's path buffers: the packer still names the
    // volumes, the list of what the reader follows is empty.
    const std::string folder = "/tmp/" + std::string(300, 'd') + "/";
    EXPECT_EQ(VolumeName(folder + "set.exe", 2), folder + "set-001.mrv");
    EXPECT_TRUE(VolumePaths(folder + "set.exe", 2).empty());

    const std::vector<std::string> paths = VolumePaths("C:\\a\\set.exe", 3);
    EXPECT_EQ(paths, std::vector<std::string>(
                         {"C:\\a\\set.exe", "C:\\a\\set-000.mrv", "C:\\a\\set-001.mrv"}));
}

} // namespace
