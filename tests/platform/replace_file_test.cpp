// The calls that put a new file in an old one's place. Faults caught: a
// unique file that opens or empties a file already there, two calls that
// make one name, a name that overflows its buffer, a search that gives up at
// the first taken name or never ends; a read-only old file that cannot be
// replaced, a failed replace that leaves the old file stripped of its
// attributes; on POSIX a new file that does not take the old one's
// permissions (a private file becoming readable by all).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pathutil/pathutil.h"
#include "platform/common/unique_file.h"
#include "platform/platform.h"
#include "tests/pathutil/test_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string Native(std::string path)
{
#ifndef _WIN32
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
#endif
    return path;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = fopen(Native(path).c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

// The whole content, or "(none)" when the file cannot be read.
std::string ReadText(const std::string& path)
{
    FILE* file = fopen(Native(path).c_str(), "rb");
    if (file == nullptr)
        return "(none)";
    std::string text;
    char buffer[256];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    fclose(file);
    return text;
}

// Read-only, hidden and system as the system tells them; natively only
// read-only has a place.
uint32_t BlockingAttributes(const std::string& path)
{
#ifdef _WIN32
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? ~0u : attributes & 0x07;
#else
    struct stat info;
    if (stat(Native(path).c_str(), &info) != 0)
        return ~0u;
    return (info.st_mode & S_IWUSR) == 0 ? 0x01 : 0;
#endif
}

TEST(UniqueFile, EachCallMakesANewEmptyFileBesideThePrefix)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string prefix = folder.Path("");
    char first[kPathSize] = {};
    char second[kPathSize] = {};
    FILE* a = PlatformCreateUniqueFile(prefix.c_str(), first, sizeof first);
    FILE* b = PlatformCreateUniqueFile(prefix.c_str(), second, sizeof second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(std::string(first), std::string(second));
    for (const char* path : {first, second}) {
        EXPECT_EQ(std::string(path).rfind(prefix, 0), 0u) << path;
        EXPECT_EQ(std::string(path).find('\\', prefix.size()), std::string::npos) << path;
    }
    EXPECT_EQ(fwrite("abc", 1, 3, a), 3u);
    fclose(a);
    fclose(b);
    EXPECT_EQ(ReadText(first), "abc");
    EXPECT_EQ(ReadText(second), "");
    EXPECT_TRUE(PlatformDeleteFile(first));
    EXPECT_FALSE(PlatformFileExists(first));
    EXPECT_FALSE(PlatformDeleteFile(first));
    EXPECT_TRUE(PlatformDeleteFile(second));
}

TEST(UniqueFile, NothingIsMadeWhenThePathDoesNotFitOrTheFolderIsMissing)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string prefix = folder.Path("");
    // Room for the prefix and a name one byte short of the terminating zero.
    std::vector<char> path(prefix.size() + 16, 'x');
    EXPECT_EQ(PlatformCreateUniqueFile(prefix.c_str(), path.data(), path.size()), nullptr);
    EXPECT_EQ(path[0], '\0');
    std::vector<char> fits(prefix.size() + 17);
    FILE* made = PlatformCreateUniqueFile(prefix.c_str(), fits.data(), fits.size());
    ASSERT_NE(made, nullptr);
    fclose(made);
    EXPECT_EQ(std::string(fits.data()).size(), prefix.size() + 16);
    PlatformDeleteFile(fits.data());

    char missing[kPathSize] = {};
    const std::string absent = folder.Path("no\\such\\");
    EXPECT_EQ(PlatformCreateUniqueFile(absent.c_str(), missing, sizeof missing), nullptr);
    EXPECT_EQ(missing[0], '\0');
}

// A stand-in for the platform's exclusive create: the names it is asked
// for, and how many of the first ones are taken.
struct FakeFolder {
    static std::vector<std::string> asked;
    static int taken;
    static bool otherFailure;
    static FILE* Create(const char* path, bool* isTaken)
    {
        asked.push_back(path);
        if (static_cast<int>(asked.size()) <= taken) {
            *isTaken = true;
            return nullptr;
        }
        if (otherFailure)
            return nullptr;
        return stdout; // any stream: the caller only passes it on
    }
};
std::vector<std::string> FakeFolder::asked;
int FakeFolder::taken = 0;
bool FakeFolder::otherFailure = false;

TEST(UniqueFile, TakenNamesAreSteppedOverAndOtherFailuresEndTheSearch)
{
    struct Case {
        const char* what;
        int taken;
        bool otherFailure;
        bool made;
        size_t tries;
    } cases[] = {
        {"first name free", 0, false, true, 1},
        {"three taken", 3, false, true, 4},
        {"a failure that is no taken name", 1, true, false, 2},
        {"every name taken", 1000, false, false, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFolder::asked.clear();
        FakeFolder::taken = c.taken;
        FakeFolder::otherFailure = c.otherFailure;
        char path[64] = {};
        FILE* file = CreateUnderUniqueName("C:\\d\\", path, sizeof path, 7, FakeFolder::Create);
        EXPECT_EQ(file != nullptr, c.made);
        ASSERT_EQ(FakeFolder::asked.size(), c.tries);
        for (size_t i = 1; i < FakeFolder::asked.size(); ++i)
            EXPECT_NE(FakeFolder::asked[i], FakeFolder::asked[i - 1]);
        EXPECT_EQ(std::string(path), c.made ? FakeFolder::asked.back() : "");
    }
}

TEST(ReplaceFile, AReadOnlyHiddenFileIsReplacedAndAFailureLeavesItsAttributes)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const std::string target = folder.Path("old.txt");
    const std::string source = folder.Path("new.tmp");
    ASSERT_TRUE(WriteText(target, "old"));
    ASSERT_TRUE(PlatformSetFileAttributes(target.c_str(), 0x01 | 0x02 | 0x20));
    const uint32_t before = BlockingAttributes(target);
    ASSERT_NE(before & 0x01, 0u);

    // No source: the move fails and the old file keeps everything.
    EXPECT_FALSE(PlatformReplaceFile(source.c_str(), target.c_str()));
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(BlockingAttributes(target), before);

    ASSERT_TRUE(WriteText(source, "new"));
    EXPECT_TRUE(PlatformReplaceFile(source.c_str(), target.c_str()));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(BlockingAttributes(target), 0u);
    EXPECT_FALSE(PlatformFileExists(source.c_str()));
}

TEST(RegularFile, OnlyPlainFilesCount)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    ASSERT_TRUE(WriteText(folder.Path("f"), "f"));
    EXPECT_TRUE(PlatformIsRegularFile(folder.Path("f").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("missing").c_str()));
#ifndef _WIN32
    EXPECT_FALSE(PlatformIsRegularFile("\\dev\\null"));
    ASSERT_EQ(symlink(Native(folder.Path("f")).c_str(), Native(folder.Path("link")).c_str()), 0);
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("link").c_str()));
#endif
}

#ifndef _WIN32
TEST(ReplaceFile, TheNewFileTakesTheOldOnesPermissions)
{
    struct Case {
        mode_t old;
        mode_t result;
    } cases[] = {
        {0600, 0600}, // private stays private
        {0755, 0755},
        {0444, 0644}, // read-only goes: the entry's attributes decide
        {04755, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        TestFolder folder;
        ASSERT_TRUE(folder.Made());
        const std::string target = folder.Path("old");
        const std::string source = folder.Path("new");
        ASSERT_TRUE(WriteText(target, "old"));
        ASSERT_TRUE(WriteText(source, "new"));
        ASSERT_EQ(chmod(Native(target).c_str(), c.old), 0);
        ASSERT_EQ(chmod(Native(source).c_str(), 0666), 0);
        EXPECT_TRUE(PlatformReplaceFile(source.c_str(), target.c_str()));
        struct stat info;
        ASSERT_EQ(stat(Native(target).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.result);
        EXPECT_EQ(ReadText(target), "new");
    }
}
#endif

} // namespace
