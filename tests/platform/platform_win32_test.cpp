// The Win32 implementation against the system itself: times and attributes
// read back with the API, folders, and process start failures.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/win32/instance_win32.h"
#include "tests/pathutil/test_folder.h"

namespace {

// Joins the high and low 32-bit halves into one 64-bit tick count, the same form
// PlatformSetFileTimes takes.
FileTime ToFileTime(const FILETIME& time)
{
    return (static_cast<FileTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool MakeFile(const std::string& path)
{
    FILE* file = PlatformOpenStream(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    fputs("x", file);
    fclose(file);
    return true;
}

bool ReadTimes(const std::string& path, FileTime* access, FileTime* write)
{
    // Backup semantics let CreateFileA open a folder as well as a file. The wide sharing lets the
    // open succeed beside other handles.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME a;
    FILETIME w;
    // No creation time is asked for; only the access and write times are compared.
    BOOL got = GetFileTime(file, nullptr, &a, &w);
    CloseHandle(file);
    *access = ToFileTime(a);
    *write = ToFileTime(w);
    return got != FALSE;
}

class Win32Files : public ::testing::Test {
protected:
    // Stops each test before it uses paths inside a folder that could not be made.
    void SetUp() override { ASSERT_TRUE(folder.Made()); }
    TestFolder folder;
};

} // namespace

TEST_F(Win32Files, FileTimesAreSetExactlyAndMissingOnesStay)
{
    std::string file = folder.Path("t.txt");
    ASSERT_TRUE(MakeFile(file));
    // The extra 1234567 ticks sit below the whole second; the readback must match to the tick.
    const FileTime write = 127197767060000000ULL + 1234567;
    const FileTime access = 119600064000000000ULL;
    ASSERT_TRUE(PlatformSetFileTimes(file.c_str(), nullptr, &access, &write));
    FileTime readAccess = 0;
    FileTime readWrite = 0;
    ASSERT_TRUE(ReadTimes(file, &readAccess, &readWrite));
    EXPECT_EQ(write, readWrite);
    EXPECT_EQ(access, readAccess);

    // One second later (10,000,000 ticks). The access time is passed as null, so it must keep its
    // earlier value.
    const FileTime later = write + 10000000;
    ASSERT_TRUE(PlatformSetFileTimes(file.c_str(), nullptr, nullptr, &later));
    ASSERT_TRUE(ReadTimes(file, &readAccess, &readWrite));
    EXPECT_EQ(later, readWrite);
    EXPECT_EQ(access, readAccess);

    // A missing file cannot have its times set.
    EXPECT_FALSE(PlatformSetFileTimes(folder.Path("missing").c_str(), nullptr, nullptr, &write));
}

TEST_F(Win32Files, AttributesReachTheFileAndTheFolder)
{
    std::string file = folder.Path("a.txt");
    ASSERT_TRUE(MakeFile(file));
    EXPECT_TRUE(
        PlatformSetFileAttributes(file.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    // Only the bits within the 0x27 mask are compared, so other bits the system may add do not
    // count.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE),
              GetFileAttributesA(file.c_str()) & 0x27);
    // Setting the normal attribute must drop read-only again.
    EXPECT_TRUE(PlatformSetFileAttributes(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(0u, GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY);

    std::string dir = folder.Path("d");
    ASSERT_EQ(DirectoryCreated, PlatformCreateDirectory(dir.c_str()));
    EXPECT_EQ(DirectoryAlreadyExists, PlatformCreateDirectory(dir.c_str()));
    // Setting the folder attribute on a folder succeeds, and the folder keeps that bit.
    EXPECT_TRUE(PlatformSetFileAttributes(dir.c_str(), FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_NE(0u, GetFileAttributesA(dir.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(
        PlatformSetFileAttributes(folder.Path("missing").c_str(), FILE_ATTRIBUTE_READONLY));
    // No folders are made along the way, so a folder under a missing one fails.
    EXPECT_EQ(DirectoryFailed, PlatformCreateDirectory(folder.Path("missing\\deeper").c_str()));
}

TEST_F(Win32Files, StreamsAreSharedWithOtherWriters)
{
    std::string file = folder.Path("shared.bin");
    FILE* first = PlatformOpenStream(file.c_str(), "wb");
    ASSERT_NE(nullptr, first);
    // The second open happens while the first writer still holds the file; it succeeds only if the
    // streams share access.
    FILE* second = PlatformOpenStream(file.c_str(), "rb");
    EXPECT_NE(nullptr, second);
    if (second != nullptr)
        fclose(second);
    fclose(first);
}

TEST(Win32Folders, TempModuleAndCurrentFolder)
{
    char buffer[MAX_PATH];
    ASSERT_TRUE(PlatformGetTempPath(buffer, sizeof buffer));
    std::string temp = buffer;
    EXPECT_EQ('\\', temp.back());
    // Three bytes cannot hold the temporary path, so the call fails instead of truncating.
    EXPECT_FALSE(PlatformGetTempPath(buffer, 3));

    ASSERT_TRUE(PlatformGetModulePath(buffer, sizeof buffer));
    std::string module = buffer;
    // Only the name after the last backslash is compared, case-insensitively, since the folder
    // depends on where the test runs.
    std::string name = module.substr(module.rfind('\\') + 1);
    EXPECT_EQ(0, lstrcmpiA("platform_tests.exe", name.c_str())) << module;
    EXPECT_FALSE(PlatformGetModulePath(buffer, 5));

    char before[MAX_PATH];
    // The current folder is saved so it can be restored at the end, whatever the checks did in
    // between.
    GetCurrentDirectoryA(sizeof before, before);
    ASSERT_TRUE(PlatformSetCurrentDirectory(temp.c_str()));
    char now[MAX_PATH];
    GetCurrentDirectoryA(sizeof now, now);
    // GetCurrentDirectoryA gives no trailing backslash, so the temp path's last character is
    // dropped before comparing.
    EXPECT_EQ(0, lstrcmpiA(temp.substr(0, temp.size() - 1).c_str(), now)) << now;
    EXPECT_FALSE(PlatformSetCurrentDirectory((temp + "mrv-no-such-folder").c_str()));
    SetCurrentDirectoryA(before);
}

TEST(Win32Strings, TheDefaultInstanceIsTheProgramAndCanBeReplaced)
{
    // With no instance set, the program's own module is the one used.
    EXPECT_EQ(GetModuleHandleA(nullptr), PlatformInstance());
    char text[32];
    // A module without the string table gives nothing.
    PlatformSetInstance(GetModuleHandleA("kernel32.dll"));
    EXPECT_EQ(0, PlatformLoadString(85, text, sizeof text));
    // The program's own module is put back, both for the next load and for later tests.
    PlatformSetInstance(GetModuleHandleA(nullptr));
    // The program's own string table holds string 85, and its length, 16, is returned.
    EXPECT_EQ(16, PlatformLoadString(85, text, sizeof text));
}

TEST(Win32Process, FailuresReportTheSystemsCode)
{
    char temp[MAX_PATH];
    ASSERT_TRUE(PlatformGetTempPath(temp, sizeof temp));
    uint32_t error = 0;
    std::string missing = std::string(temp) + "mrv-missing-program.exe";
    EXPECT_FALSE(PlatformStartProcess(missing.c_str(), temp, &error));
    // The system's error code comes back through the out parameter.
    EXPECT_EQ(static_cast<uint32_t>(ERROR_FILE_NOT_FOUND), error);
}

TEST(Win32Process, StartsAProgramWithoutWaiting)
{
    char temp[MAX_PATH];
    ASSERT_TRUE(PlatformGetTempPath(temp, sizeof temp));
    char module[MAX_PATH];
    ASSERT_TRUE(PlatformGetModulePath(module, sizeof module));
    // This very program, asked only to list its tests, is a harmless target.
    std::string line = std::string("\"") + module + "\" --gtest_list_tests";
    // 99 is set first, so the check below proves success writes 0.
    uint32_t error = 99;
    EXPECT_TRUE(PlatformStartProcess(line.c_str(), temp, &error));
    EXPECT_EQ(0u, error);
}
