// Under a double-byte code page the trail byte of a character may be 0x5C.
// Every scan must step over it as part of its character: taken for a
// backslash it would split a name, end a path early or eat a separator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "code_page.h"
#include "pathutil/pathutil.h"
#include "platform/platform.h"

using DoubleByteCharacters = DoubleByteCodePage;
using DoubleBytePaths = DoubleByteCodePage;
using SingleBytePaths = SingleByteCodePage;

TEST_F(DoubleByteCharacters, PlatformStepsOverATrailBackslash)
{
    const char* s = "a" DBCS_5C "b";
    EXPECT_TRUE(PlatformIsLeadByte(0x95));
    EXPECT_FALSE(PlatformIsLeadByte('a'));
    EXPECT_EQ(s + 1, PlatformCharNext(s));
    EXPECT_EQ(s + 3, PlatformCharNext(s + 1));
    EXPECT_EQ(s + 1, PlatformCharPrev(s, s + 3));
    EXPECT_EQ(s, PlatformCharPrev(s, s + 1));
    EXPECT_EQ(s, PlatformCharPrev(s, s));
}

TEST_F(DoubleByteCharacters, CharactersCompareByBothBytesOnlyAfterALeadByte)
{
    EXPECT_FALSE(CharactersDiffer(0x5C95, 0x5C95));
    EXPECT_TRUE(CharactersDiffer(0x4195, 0x5C95));
    EXPECT_TRUE(CharactersDiffer(0x5C95, 0x005C));
    // After a single-byte character the next byte is not part of it.
    EXPECT_FALSE(CharactersDiffer(0x4161, 0x0061));
}

TEST_F(DoubleByteCharacters, SearchesFindNoBackslashInsideACharacter)
{
    const char* s = DBCS_5C "a\\b" DBCS_5C;
    EXPECT_EQ(s + 3, FindNextSeparator(s));
    EXPECT_EQ(s + 3, FindLastSeparator(s, nullptr));
    EXPECT_EQ(s + 3, FindCharacter(s, '\\'));
    const char* only = "x" DBCS_5C;
    EXPECT_EQ(only + 3, FindNextSeparator(only));
    EXPECT_EQ(only, FindLastSeparator(only, nullptr));
    // A double-byte character is found as a whole.
    EXPECT_EQ(s + 5, FindLastCharacter(s, nullptr, 0x5C95));
    EXPECT_EQ(s, FindCharacter(s, 0x5C95));
}

TEST_F(DoubleBytePaths, StripLastComponentKeepsTheCharacterWhole)
{
    struct Case {
        const char* input;
        const char* output;
        bool result;
    };
    const Case cases[] = {
        {"C:\\a\\" DBCS_5C, "C:\\a", true},
        {"C:\\" DBCS_5C, "C:\\", true},
        {"C:\\" DBCS_5C "\\b", "C:\\" DBCS_5C, true},
        {DBCS_5C, "", true},
        {"\\" DBCS_5C, "\\", true},
    };
    for (const Case& c : cases) {
        char path[32];
        strcpy(path, c.input);
        EXPECT_EQ(c.result, StripLastComponent(path)) << c.input;
        EXPECT_STREQ(c.output, path) << c.input;
    }
}

TEST_F(DoubleBytePaths, FileNamePartAndExtensionSeeNoSeparatorInACharacter)
{
    EXPECT_STREQ(DBCS_5C "b.txt", FindFileNamePart("C:\\a\\" DBCS_5C "b.txt"));
    EXPECT_STREQ(DBCS_5C, FindFileNamePart("C:\\" DBCS_5C));
    EXPECT_STREQ("a" DBCS_5C "b", FindFileNamePart("a" DBCS_5C "b"));
    EXPECT_STREQ("." DBCS_5C "x", FindExtension("name." DBCS_5C "x"));
}

TEST_F(DoubleBytePaths, AppendBackslashAfterATrailBackslashStillAppends)
{
    char path[kPathSize] = "C:\\" DBCS_5C;
    char* end = AppendBackslash(path);
    EXPECT_STREQ("C:\\" DBCS_5C "\\", path);
    EXPECT_EQ(path + 6, end);
    char already[kPathSize] = "C:\\" DBCS_5C "\\";
    AppendBackslash(already);
    EXPECT_STREQ("C:\\" DBCS_5C "\\", already);
}

TEST_F(DoubleBytePaths, RootsAndNormalizingCountOnlyRealBackslashes)
{
    // The trail byte is no second separator, so this is still \\server\share.
    EXPECT_TRUE(IsRootPath("\\\\server\\" DBCS_5C));
    char path[kPathSize] = "\\\\server\\" DBCS_5C "\\a";
    EXPECT_TRUE(ReduceToRoot(path));
    EXPECT_STREQ("\\\\server\\" DBCS_5C, path);

    char output[kPathSize];
    EXPECT_TRUE(NormalizePath(output, "C:\\" DBCS_5C "\\..\\b"));
    EXPECT_STREQ("C:\\b", output);
    EXPECT_TRUE(NormalizePath(output, "C:\\a\\" DBCS_5C "\\.."));
    EXPECT_STREQ("C:\\a", output);
    EXPECT_TRUE(NormalizePath(output, "C:\\a" DBCS_5C "\\."));
    EXPECT_STREQ("C:\\a" DBCS_5C, output);
}

TEST_F(DoubleBytePaths, JoinPathsKeepsTrailBackslashesInNames)
{
    char output[kPathSize];
    ASSERT_NE(nullptr, JoinPaths(output, "C:\\" DBCS_5C, "a.txt"));
    EXPECT_STREQ("C:\\" DBCS_5C "\\a.txt", output);
    ASSERT_NE(nullptr, JoinPaths(output, "C:\\out\\" DBCS_5C, "..\\b.txt"));
    EXPECT_STREQ("C:\\out\\b.txt", output);
}

// The same bytes in a single-byte code page are two characters, the second
// a real backslash: the functions must not treat 0x95 as a lead byte there.
TEST_F(SingleBytePaths, TheSameBytesAreASeparatorInASingleByteCodePage)
{
    char path[32] = "C:\\a" DBCS_5C "b";
    EXPECT_TRUE(StripLastComponent(path));
    EXPECT_STREQ("C:\\a\x95", path);
    EXPECT_STREQ("b", FindFileNamePart("C:\\a" DBCS_5C "b"));
    char ending[kPathSize] = "C:\\" DBCS_5C;
    AppendBackslash(ending);
    EXPECT_STREQ("C:\\" DBCS_5C, ending);
}
