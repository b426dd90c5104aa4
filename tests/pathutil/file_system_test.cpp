// Directory chains and the existence test on real folders (natively and
// under Wine): what is made, what is left alone, and where it stops.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "code_page.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"
#include "tests/pathutil/test_folder.h"

static bool MakeFile(const std::string& path)
{
    FILE* file = PlatformOpenStream(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    fputs("x", file);
    fclose(file);
    return true;
}

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.Made()); }
    TestFolder folder;
};

TEST_F(FileSystem, FileExistsFindsFilesFoldersAndWildcardMatches)
{
    ASSERT_TRUE(MakeFile(folder.Path("data.bin")));
    EXPECT_TRUE(FileExists(folder.Path("data.bin").c_str()));
    EXPECT_TRUE(FileExists(folder.Path().c_str()));
    EXPECT_TRUE(FileExists(folder.Path("*.bin").c_str()));
    EXPECT_TRUE(FileExists(folder.Path("da?a.*").c_str()));
    EXPECT_FALSE(FileExists(folder.Path("*.txt").c_str()));
    EXPECT_FALSE(FileExists(folder.Path("missing.bin").c_str()));
    EXPECT_FALSE(FileExists(folder.Path("missing\\data.bin").c_str()));
    EXPECT_FALSE(FileExists(""));
}

// The run step's program test: what PlatformFileExists also finds, a folder
// or a wildcard match, is no program file.
TEST_F(FileSystem, RegularFileIsAFileByItsOwnName)
{
    ASSERT_TRUE(MakeFile(folder.Path("data.bin")));
    ASSERT_TRUE(MakeDirectoryChain(folder.Path("sub").c_str()));
    EXPECT_TRUE(PlatformIsRegularFile(folder.Path("data.bin").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("sub").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path().c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("*.bin").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("da?a.bin").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(folder.Path("missing.bin").c_str()));
    EXPECT_FALSE(PlatformIsRegularFile(""));
}

TEST_F(FileSystem, MakeDirectoryChainCreatesEveryMissingLevel)
{
    std::string deep = folder.Path("new1\\new2\\new3");
    EXPECT_TRUE(MakeDirectoryChain(deep.c_str()));
    EXPECT_TRUE(FileExists(folder.Path("new1").c_str()));
    EXPECT_TRUE(FileExists(deep.c_str()));
    // Existing: true at once, and again with a trailing separator of either kind.
    EXPECT_TRUE(MakeDirectoryChain(deep.c_str()));
    EXPECT_TRUE(MakeDirectoryChain((deep + "\\").c_str()));
    EXPECT_TRUE(MakeDirectoryChain((folder.Path("slash") + "/").c_str()));
    EXPECT_TRUE(FileExists(folder.Path("slash").c_str()));
    EXPECT_TRUE(MakeDirectoryChain(""));
}

TEST_F(FileSystem, MakeDirectoryChainCutsAtForwardSlashesToo)
{
    std::string mixed = folder.Path("f1/f2\\f3");
    EXPECT_TRUE(MakeDirectoryChain(mixed.c_str()));
    EXPECT_TRUE(FileExists(folder.Path("f1\\f2\\f3").c_str()));
}

TEST_F(FileSystem, MakeDirectoryChainStopsAtAFileInTheWay)
{
    ASSERT_TRUE(MakeFile(folder.Path("blocker")));
    EXPECT_FALSE(MakeDirectoryChain(folder.Path("blocker\\sub").c_str()));
    EXPECT_FALSE(FileExists(folder.Path("blocker\\sub").c_str()));
    // The file itself counts as "already there", as the platform reports it.
    EXPECT_TRUE(MakeDirectoryChain(folder.Path("blocker").c_str()));
}

using DoubleByteFileSystem = DoubleByteCodePage;

TEST_F(DoubleByteFileSystem, MakeDirectoryChainDoesNotCutATrailBackslash)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    std::string name = DBCS_5C "b";
    std::string deep = folder.Path("a\\" + name + "\\c");
    EXPECT_TRUE(MakeDirectoryChain(deep.c_str()));
    EXPECT_TRUE(FileExists(deep.c_str()));
    EXPECT_TRUE(FileExists(folder.Path("a\\" + name).c_str()));
    // Cut at the trail byte, the chain would have made a folder named by the lead byte alone.
    EXPECT_FALSE(FileExists(folder.Path("a\\\x95").c_str()));
}
