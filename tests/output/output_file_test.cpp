// Faults caught: a second open replacing the open stream (and truncating the
// other file); a replacement written into its target before the commit, left
// behind when closed without one, or not taking the target's place at the
// commit; the byte count not starting again at each open.
#include <gtest/gtest.h>

#include <filesystem>

#include "output/output_file.h"
#include "tests/archive/extraction_fixture.h"

namespace {

TEST(OutputFile, ASecondOpenFailsAndTheFirstStreamStaysUsable)
{
    Extraction run;
    const std::string first = run.folder.Path("first");
    const std::string other = run.folder.Path("other");
    ASSERT_TRUE(WriteWholeFile(other, TextBytes("123")));
    OutputFile file;
    ASSERT_TRUE(file.OpenForWrite(first.c_str()));
    EXPECT_FALSE(file.OpenForWrite(other.c_str()));
    EXPECT_FALSE(file.OpenReplacement(other.c_str()));
    EXPECT_EQ(file.Write("ab", 2), 2u);
    EXPECT_EQ(file.Written(), 2u);
    EXPECT_TRUE(file.Close());
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(other, bytes));
    EXPECT_EQ(bytes, TextBytes("123"));
    ASSERT_TRUE(ReadWholeFile(first, bytes));
    EXPECT_EQ(bytes, TextBytes("ab"));
    ASSERT_TRUE(file.OpenForWrite(first.c_str()));
    EXPECT_EQ(file.Written(), 0u);
    EXPECT_TRUE(file.Close());
}

TEST(OutputFile, AReplacementTakesTheTargetsPlaceOnlyAtTheCommit)
{
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "closed without commit");
        Extraction run;
        const std::string target = run.folder.Path("target.txt");
        ASSERT_TRUE(WriteWholeFile(target, TextBytes("old")));
        OutputFile file;
        ASSERT_TRUE(file.OpenReplacement(target.c_str()));
        EXPECT_TRUE(file.IsReplacement());
        EXPECT_EQ(file.Write("new!", 4), 4u);
        Bytes bytes;
        ASSERT_TRUE(ReadWholeFile(target, bytes));
        EXPECT_EQ(bytes, TextBytes("old"));
        if (commit)
            EXPECT_TRUE(file.CommitReplacement(target.c_str()));
        else
            EXPECT_TRUE(file.Close());
        EXPECT_FALSE(file.IsReplacement());
        ASSERT_TRUE(ReadWholeFile(target, bytes));
        EXPECT_EQ(bytes, TextBytes(commit ? "new!" : "old"));
        // Nothing but the target is left in its folder (the archive's name
        // is never written here).
        int files = 0;
        for (const auto& item : std::filesystem::directory_iterator(NativePath(run.folder.Path())))
            files += item.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1);
    }
}

} // namespace
