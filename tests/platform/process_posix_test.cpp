// Native process start: the program starts detached in the working folder,
// and failures come back as the Win32 codes the error box knows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "tests/pathutil/test_folder.h"

namespace {

// Core paths use backslashes; POSIX calls such as chmod and fopen need slashes.
std::string Native(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

bool WriteFile(const std::string& corePath, const char* text, mode_t mode)
{
    FILE* file = PlatformOpenStream(corePath.c_str(), "wb");
    if (file == nullptr)
        return false;
    fputs(text, file);
    fclose(file);
    // The mode is set through the native path after writing, and the result reports whether chmod
    // succeeded.
    return chmod(Native(corePath).c_str(), mode) == 0;
}

// The started program runs on its own; give it a few seconds to leave its mark.
std::string WaitForText(const std::string& corePath)
{
    // At most 100 tries 50 ms apart, about five seconds in all.
    for (int i = 0; i < 100; ++i) {
        FILE* file = fopen(Native(corePath).c_str(), "rb");
        if (file != nullptr) {
            char text[64] = {};
            size_t got = fread(text, 1, sizeof text - 1, file);
            fclose(file);
            // A file is taken only once it ends in a newline, so one still being written is not
            // returned half done.
            if (got > 0 && text[got - 1] == '\n')
                return std::string(text, got);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

class StartProcess : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.Made()); }
    TestFolder folder;
};

} // namespace

TEST_F(StartProcess, RunsInTheWorkingFolderWithItsArguments)
{
    // 99 is set first so the check proves success clears it.
    uint32_t error = 99;
    // With sh -c, the first word after the script becomes $0, so "one" lands in args, and pwd
    // writes the folder the process started in.
    EXPECT_TRUE(PlatformStartProcess("/bin/sh -c \"pwd > where; echo $0 > args\" one",
                                     folder.Path().c_str(), &error));
    EXPECT_EQ(0u, error);
    EXPECT_EQ("one\n", WaitForText(folder.Path("args")));
    char real[4096];
    // The expected folder is resolved with realpath so that links in the temporary path do not
    // make the two differ.
    ASSERT_NE(nullptr, realpath(Native(folder.Path()).c_str(), real));
    EXPECT_EQ(std::string(real) + "\n", WaitForText(folder.Path("where")));
}

TEST_F(StartProcess, FindsAnUnquotedProgramInAFolderWithSpaces)
{
    // The command line the run step builds: folder, backslash, command, nothing quoted.
    std::string spaced = folder.Path("with space");
    ASSERT_EQ(DirectoryCreated, PlatformCreateDirectory(spaced.c_str()));
    ASSERT_TRUE(WriteFile(spaced + "\\setup.sh", "#!/bin/sh\necho \"$1\" > said\n", 0755));
    uint32_t error = 99;
    // Nothing is quoted, so the program must be found even though its folder name holds a space.
    std::string line = spaced + "\\setup.sh hello";
    EXPECT_TRUE(PlatformStartProcess(line.c_str(), spaced.c_str(), &error));
    EXPECT_EQ("hello\n", WaitForText(spaced + "\\said"));
}

TEST_F(StartProcess, FailuresMapToWin32Codes)
{
    ASSERT_TRUE(WriteFile(folder.Path("plain.txt"), "not a program\n", 0644));
    // An executable whose content the system cannot run.
    ASSERT_TRUE(WriteFile(folder.Path("garbage"), "\x7f\x01\x02\x03garbage", 0755));
    struct Case {
        std::string commandLine;
        std::string workingFolder;
        uint32_t expected;
    };
    const Case cases[] = {
        {folder.Path("missing-program"), folder.Path(), 2},
        {folder.Path("plain.txt"), folder.Path(), 5},
        {folder.Path("garbage"), folder.Path(), 193},
        {"/bin/true", folder.Path("no-such-folder"), 267},
        {"", folder.Path(), 2},
    };
    for (const Case& c : cases) {
        // error starts at 0, so each case must itself write the expected code.
        uint32_t error = 0;
        EXPECT_FALSE(PlatformStartProcess(c.commandLine.c_str(), c.workingFolder.c_str(), &error))
            << c.commandLine;
        EXPECT_EQ(c.expected, error) << c.commandLine;
    }
}
