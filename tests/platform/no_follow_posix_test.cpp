// Native only: what the core writes never goes through a symbolic link. An
// archive that plants "lnk" -> /elsewhere must not have a later entry written
// there, nor a file's times or mode set on a link's target.
// Faults caught: a link to a folder taken as an existing folder; a folder made
// or a file created below such a link; a dangling link's target created; a
// file outside truncated, made writable or given new times through a link;
// the refused link not named for the message; reading through a link refused.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/posix/no_follow_posix.h"
#include "tests/pathutil/test_folder.h"

namespace {

std::string Native(std::string path)
{
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

bool Exists(const std::string& corePath)
{
    struct stat info;
    return lstat(Native(corePath).c_str(), &info) == 0;
}

std::string Contents(const std::string& corePath)
{
    FILE* file = fopen(Native(corePath).c_str(), "rb");
    if (file == nullptr)
        return "(missing)";
    std::string text;
    int c;
    while ((c = fgetc(file)) != EOF)
        text += static_cast<char>(c);
    fclose(file);
    return text;
}

bool Write(FILE* file, const char* text)
{
    if (file == nullptr)
        return false;
    fputs(text, file);
    fclose(file);
    return true;
}

// The destination with, in it, links to things outside it.
struct Planted {
    TestFolder folder;
    std::string outside = folder.Path("outside");
    std::string destination = folder.Path("dest");

    bool Make()
    {
        if (!folder.Made() || mkdir(Native(outside).c_str(), 0777) != 0 ||
            mkdir(Native(destination).c_str(), 0777) != 0)
            return false;
        FILE* file = fopen(Native(outside + "\\f.txt").c_str(), "wb");
        if (!Write(file, "outside"))
            return false;
        chmod(Native(outside + "\\f.txt").c_str(), 0444);
        return Link(outside, "folder") && Link(outside + "\\f.txt", "file") &&
               Link(outside + "\\new.txt", "dangling");
    }
    bool Link(const std::string& target, const std::string& name)
    {
        return symlink(Native(target).c_str(), Native(In(name)).c_str()) == 0;
    }
    std::string In(const std::string& name) const { return destination + "\\" + name; }
};

} // namespace

TEST(NoFollow, NothingIsWrittenThroughALink)
{
    struct Case {
        const char* what;
        bool (*write)(const std::string& path);
        const char* path;    // under the destination
        const char* refused; // the link named for the message, under the destination
    };
    const Case cases[] = {
        {"a link to a folder is no existing folder",
         [](const std::string& p) { return PlatformCreateDirectory(p.c_str()) != DirectoryFailed; },
         "folder", "folder"},
        {"no folder is made below a link",
         [](const std::string& p) { return PlatformCreateDirectory(p.c_str()) != DirectoryFailed; },
         "folder\\sub", "folder"},
        {"no file is created below a link",
         [](const std::string& p) { return Write(PlatformOpenStream(p.c_str(), "wb"), "new"); },
         "folder\\x.txt", "folder"},
        {"a dangling link's target is not created",
         [](const std::string& p) { return Write(PlatformOpenStream(p.c_str(), "wb"), "new"); },
         "dangling", "dangling"},
        {"a file outside is not truncated",
         [](const std::string& p) { return Write(PlatformOpenStream(p.c_str(), "wb"), "new"); },
         "file", "file"},
        {"a file outside is not appended to",
         [](const std::string& p) { return Write(PlatformOpenStream(p.c_str(), "ab"), "new"); },
         "file", "file"},
        {"a file outside is not made writable",
         [](const std::string& p) { return PlatformSetFileAttributes(p.c_str(), 0x20); }, "file",
         "file"},
        {"a file outside gets no new times",
         [](const std::string& p) {
             const FileTime write = 119600064000000000ULL; // 1980-01-01
             return PlatformSetFileTimes(p.c_str(), nullptr, &write, &write);
         },
         "file", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Planted planted;
        ASSERT_TRUE(planted.Make());
        struct stat before;
        ASSERT_EQ(0, stat(Native(planted.outside + "\\f.txt").c_str(), &before));

        EXPECT_FALSE(c.write(planted.In(c.path)));
        EXPECT_EQ(Native(planted.In(c.refused)), LastRefusedLink());

        struct stat after;
        ASSERT_EQ(0, stat(Native(planted.outside + "\\f.txt").c_str(), &after));
        EXPECT_EQ(Contents(planted.outside + "\\f.txt"), "outside");
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        EXPECT_FALSE(Exists(planted.outside + "\\sub"));
        EXPECT_FALSE(Exists(planted.outside + "\\x.txt"));
        EXPECT_FALSE(Exists(planted.outside + "\\new.txt"));
    }
}

TEST(NoFollow, RealFoldersAndFilesAreWrittenAndLinksStillRead)
{
    Planted planted;
    ASSERT_TRUE(planted.Make());
    std::string sub = planted.In("sub");
    EXPECT_EQ(DirectoryCreated, PlatformCreateDirectory(sub.c_str()));
    EXPECT_EQ(DirectoryAlreadyExists, PlatformCreateDirectory((sub + "\\").c_str()));
    EXPECT_STREQ("", LastRefusedLink());
    EXPECT_TRUE(Write(PlatformOpenStream((sub + "\\a.txt").c_str(), "wb"), "inside"));
    EXPECT_TRUE(PlatformSetFileAttributes((sub + "\\a.txt").c_str(), 0x21));
    EXPECT_EQ(Contents(sub + "\\a.txt"), "inside");
    // The root itself exists and is no link.
    EXPECT_EQ(DirectoryAlreadyExists, PlatformCreateDirectory("\\"));

    // The archive is read wherever the user's path leads.
    FILE* read = PlatformOpenStream(planted.In("file").c_str(), "rb");
    ASSERT_NE(read, nullptr);
    char text[8] = {};
    EXPECT_EQ(7u, fread(text, 1, 7, read));
    fclose(read);
    EXPECT_STREQ("outside", text);
}
