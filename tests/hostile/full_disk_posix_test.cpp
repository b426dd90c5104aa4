// Faults caught: a full disk that goes unreported, is reported once per
// block, lets the run go on to the next entries, or damages other files on
// the same disk. The destination is a real 256 KiB tmpfs mount.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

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
