// Native attributes and file times, read back with stat.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/platform.h"
#include "tests/pathutil/test_folder.h"

namespace {

// The count of 100-nanosecond ticks at which the Unix epoch falls; subtracting it and dividing by
// 10,000,000 turns a FileTime into the seconds that stat reports.
const FileTime kUnixEpoch = 116444736000000000ULL;

// Core paths use backslashes, so each one is turned into the slash form before it reaches a POSIX
// call such as stat or chmod.
std::string Native(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

struct stat StatOf(const std::string& corePath)
{
    struct stat info = {};
    // The result of stat is ignored: on failure info stays all zero, so a mode check then sees 0
    // and fails.
    stat(Native(corePath).c_str(), &info);
    return info;
}

bool MakeFile(const std::string& path)
{
    // The file is opened through the platform layer, which takes the core (backslash) form, unlike
    // stat and chmod here.
    FILE* file = PlatformOpenStream(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    fclose(file);
    return true;
}

class Metadata : public ::testing::Test {
protected:
    // Stops each test before it touches paths inside a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(folder.Made()); }
    TestFolder folder;
};

} // namespace

TEST_F(Metadata, ReadOnlyClearsEveryWriteBitAndClearingItRestoresTheOwners)
{
    std::string file = folder.Path("f.txt");
    ASSERT_TRUE(MakeFile(file));
    // Start from 0664 so both the owner and the group can write. With read-only set, every write
    // bit is cleared (0444); with it cleared, only the owner's write bit comes back (0644), not
    // the group's.
    chmod(Native(file).c_str(), 0664);
    EXPECT_TRUE(PlatformSetFileAttributes(file.c_str(), 0x21));
    EXPECT_EQ(0444u, StatOf(file).st_mode & 0777);
    EXPECT_TRUE(PlatformSetFileAttributes(file.c_str(), 0x20));
    EXPECT_EQ(0644u, StatOf(file).st_mode & 0777);
    // Hidden, system and archive have no POSIX meaning and change nothing.
    EXPECT_TRUE(PlatformSetFileAttributes(file.c_str(), 0x26));
    EXPECT_EQ(0644u, StatOf(file).st_mode & 0777);
    // A missing file is reported as a failure, not ignored.
    EXPECT_FALSE(PlatformSetFileAttributes(folder.Path("missing").c_str(), 0x01));
}

TEST_F(Metadata, AFolderStaysWritableWhateverItsAttributes)
{
    std::string dir = folder.Path("d");
    ASSERT_EQ(DirectoryCreated, PlatformCreateDirectory(dir.c_str()));
    mode_t before = StatOf(dir).st_mode & 0777;
    // Setting the folder bit, and then the folder bit with read-only, must leave the folder's mode
    // as it was.
    EXPECT_TRUE(PlatformSetFileAttributes(dir.c_str(), 0x10));
    EXPECT_TRUE(PlatformSetFileAttributes(dir.c_str(), 0x11));
    EXPECT_EQ(before, StatOf(dir).st_mode & 0777);
    // A second create on the same folder reports that it already exists rather than failing.
    EXPECT_EQ(DirectoryAlreadyExists, PlatformCreateDirectory(dir.c_str()));
    // The folder still takes a new file after its attributes were set, and the backslash in the
    // path reaches the folder.
    EXPECT_TRUE(MakeFile(folder.Path("d\\inside.txt")));
}

TEST_F(Metadata, FileTimesAreSetToTheTickAndMissingOnesStay)
{
    std::string file = folder.Path("t.txt");
    ASSERT_TRUE(MakeFile(file));
    const FileTime write = 127197767060000000ULL + 1234567; // 2004-01-28 15:18:26.1234567
    const FileTime access = 119600064000000000ULL;          // 1980-01-01
    // No creation time is passed, since POSIX has none to set; only access and write times change.
    ASSERT_TRUE(PlatformSetFileTimes(file.c_str(), nullptr, &access, &write));
    struct stat info = StatOf(file);
    EXPECT_EQ(static_cast<time_t>((write - kUnixEpoch) / 10000000), info.st_mtim.tv_sec);
    // The 1234567 ticks below the whole second are 1234567 × 100 = 123456700 ns, so no precision
    // is lost.
    EXPECT_EQ(123456700, info.st_mtim.tv_nsec);
    EXPECT_EQ(static_cast<time_t>((access - kUnixEpoch) / 10000000), info.st_atim.tv_sec);

    // Before 1970: the seconds go negative, the nanoseconds stay positive.
    const FileTime early = kUnixEpoch - 5 * 10000000ULL - 2500000; // 1969-12-31 23:59:54.75
    ASSERT_TRUE(PlatformSetFileTimes(file.c_str(), nullptr, nullptr, &early));
    info = StatOf(file);
    // early is 5.25 s before the epoch, so the seconds round down to -6 and the remaining 0.75 s
    // is 750000000 ns.
    EXPECT_EQ(-6, info.st_mtim.tv_sec);
    EXPECT_EQ(750000000, info.st_mtim.tv_nsec);
    // The second call passed no access time, so the access time set earlier must still be there.
    EXPECT_EQ(static_cast<time_t>((access - kUnixEpoch) / 10000000), info.st_atim.tv_sec);
}

TEST_F(Metadata, FileTimesNeedAnExistingWritableFile)
{
    const FileTime write = 127197767060000000ULL;
    // A missing file cannot have its times set.
    EXPECT_FALSE(PlatformSetFileTimes(folder.Path("missing").c_str(), nullptr, nullptr, &write));
    // As with CreateFileA without backup semantics, a folder cannot be opened for writing.
    EXPECT_FALSE(PlatformSetFileTimes(folder.Path().c_str(), nullptr, nullptr, &write));
}

TEST(Folders, TempAndModulePathsComeInTheCoresForm)
{
    char buffer[4096];
    const char* saved = getenv("TMPDIR");
    std::string savedValue = saved ? saved : "";
    // TMPDIR decides the temporary folder; the result must come back with backslashes and a
    // trailing separator.
    setenv("TMPDIR", "/var/tmp/mrv", 1);
    ASSERT_TRUE(PlatformGetTempPath(buffer, sizeof buffer));
    EXPECT_STREQ("\\var\\tmp\\mrv\\", buffer);
    // "\var\tmp\mrv\" is 13 characters, so it needs 14 bytes with the terminator: 13 fails and 14
    // succeeds.
    EXPECT_FALSE(PlatformGetTempPath(buffer, 13));
    EXPECT_TRUE(PlatformGetTempPath(buffer, 14));
    // TMPDIR is put back as it was, or removed if it was not set, so later tests see the caller's
    // setting.
    if (saved)
        setenv("TMPDIR", savedValue.c_str(), 1);
    else
        unsetenv("TMPDIR");

    ASSERT_TRUE(PlatformGetModulePath(buffer, sizeof buffer));
    std::string module = buffer;
    EXPECT_EQ('\\', module[0]);
    EXPECT_EQ(std::string::npos, module.find('/'));
    EXPECT_EQ("\\platform_tests", module.substr(module.rfind('\\')));
    // A 4-byte buffer cannot hold the module path, so the call fails.
    EXPECT_FALSE(PlatformGetModulePath(buffer, 4));
}
