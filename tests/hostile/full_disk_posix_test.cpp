// Faults caught: a full disk that goes unreported, is reported once per
// block, lets the run go on to the next entries, or damages other files on
// the same disk; a file being replaced that the full disk leaves emptied,
// cut short or changed, or a temporary file left on the disk. The
// destination is a real 256 KiB tmpfs mount.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/hostile/hostile_fixture.h"

namespace {

class SmallDisk {
public:
    explicit SmallDisk(const std::string& nativeFolder) : folder(nativeFolder)
    {
        mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
        if (!mounted)
            why = strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted)
            umount(folder.c_str());
    }
    bool mounted = false;
    std::string why;

private:
    std::string folder;
};

} // namespace

TEST(FullDisk, OneMessageTheRunEndsAndOtherFilesAreUntouched)
{
    HostileRun run;
    SmallDisk disk(NativePath(run.destination));
    if (!disk.mounted)
        GTEST_SKIP() << "no tmpfs could be mounted on the destination (" << disk.why
                     << "): the full-disk case needs root; it did not run";
    // A file already on the disk, which the run must leave as it is.
    const Bytes kept = Pattern(20000, 3);
    ASSERT_TRUE(WriteWholeFile(run.Out("kept.bin"), kept));

    ArchiveWriter writer;
    writer.Add(StoredEntry("small.txt", TextBytes("fits")));
    writer.Add(StoredEntry("big.bin", Pattern(1 << 20, 4)));
    writer.Add(CompressedEntry("big2.txt", TextBytes(std::string(1 << 20, 'z')), 4, 1));
    writer.Add(StoredEntry("after.txt", TextBytes("never reached")));
    ASSERT_TRUE(run.Write(writer));

    EXPECT_EQ(run.RunFile(), 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(3, 222, "")}));
    Bytes out;
    ASSERT_TRUE(run.Extracted("kept.bin", out));
    EXPECT_EQ(out, kept);
    ASSERT_TRUE(run.Extracted("small.txt", out));
    EXPECT_EQ(out, TextBytes("fits"));
    EXPECT_FALSE(run.Exists("big2.txt"));
    EXPECT_FALSE(run.Exists("after.txt"));
    EXPECT_EQ(run.Around(), HostileRun::Untouched());
}

TEST(FullDisk, AFileBeingReplacedStaysAsItWas)
{
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        HostileRun run;
        SmallDisk disk(NativePath(run.destination));
        if (!disk.mounted)
            GTEST_SKIP() << "no tmpfs could be mounted on the destination (" << disk.why
                         << "): the full-disk case needs root; it did not run";
        // 200,000 bytes of the disk's 256 KiB: the new data runs out of room
        // long before it is whole.
        const Bytes old = Pattern(200000, 3);
        const FileTime oldTime = 126256467060000000ULL; // 2001-02-03 04:05:06 UTC
        ASSERT_TRUE(WriteWholeFile(run.Out("data.bin"), old));
        ASSERT_TRUE(PlatformSetFileTimes(run.Out("data.bin").c_str(), nullptr, nullptr, &oldTime));
        ASSERT_TRUE(PlatformSetFileAttributes(run.Out("data.bin").c_str(), 0x01));

        ArchiveWriter writer;
        Bytes data = Pattern(1 << 20, 4);
        writer.Add(compressed ? CompressedEntry("data.bin", data, 2, 1)
                              : StoredEntry("data.bin", data));
        writer.Add(StoredEntry("after.txt", TextBytes("never reached")));
        ASSERT_TRUE(run.Write(writer));
        run.ui.replaceAnswers = {ReplaceYes};

        EXPECT_EQ(run.RunFile(), 0);
        EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(3, 222, "data.bin")}));
        Bytes out;
        ASSERT_TRUE(run.Extracted("data.bin", out));
        EXPECT_TRUE(out == old) << "the old file now holds " << out.size() << " bytes";
        struct stat info;
        ASSERT_EQ(stat(NativePath(run.Out("data.bin")).c_str(), &info), 0);
        EXPECT_EQ(info.st_mtim.tv_sec, 981173106);
        EXPECT_EQ(info.st_mode & 0222, 0u);
        // Only the old file is left on the disk.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(run.destination)))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>({"data.bin"}));
        EXPECT_EQ(run.Around(), HostileRun::Untouched());
    }
}
