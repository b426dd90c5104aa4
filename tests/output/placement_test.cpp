// Faults caught: a name that mixes "/" and "\" read one way by the guard and
// another by the join, so that it lands above the destination or at the
// drive's root; a network or device name used as it stands; a folder entry
// that names the destination itself changing it; a trail byte 0x5C taken for
// a separator; the final check letting a path out, or refusing one inside
// because of case, doubled or trailing separators.
#include <gtest/gtest.h>

#include <string>

#include "output/destination_guard.h"
#include "output/entry_placement.h"
#include "pathutil/pathutil.h"
#include "tests/pathutil/code_page.h"

namespace {

struct PlacementCase {
    const char* name;
    bool directory;
    Placement placement;
    const char* output; // for Write and DestinationItself
};

void CheckPlacements(const char* destination, const PlacementCase* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const PlacementCase& c = cases[i];
        char output[kPathSize];
        Placement placement = PlaceEntry(destination, c.name, c.directory, output);
        EXPECT_EQ(static_cast<int>(c.placement), static_cast<int>(placement))
            << "[" << c.name << "] under [" << destination << "]";
        if (c.placement == Placement::Write || c.placement == Placement::DestinationItself)
            EXPECT_STREQ(c.output, output) << "[" << c.name << "]";
        else
            EXPECT_STREQ("", output) << "[" << c.name << "]";
    }
}

constexpr Placement kWrite = Placement::Write;
constexpr Placement kItself = Placement::DestinationItself;
constexpr Placement kLeaves = Placement::LeavesDestination;
constexpr Placement kUnsafe = Placement::UnsafeName;

} // namespace

using PlacementSingleByte = SingleByteCodePage;
using PlacementDoubleByte = DoubleByteCodePage;
using PlacementUtf8 = Utf8CodePage;

TEST_F(PlacementSingleByte, BothSlashesSeparateEverywhere)
{
    const PlacementCase cases[] = {
        // The two names that escaped: the guard counted "/" as a separator,
        // the join did not, so ".." climbed once more than the guard saw.
        {"a/b\\..\\..\\x.txt", false, kWrite, "C:\\dest\\x.txt"},
        {"a/b\\..\\..\\..\\x.txt", false, kLeaves, ""},
        {"a/b/c/d/e/f/g/h\\..\\..\\..\\..\\..\\..\\..\\..\\x.txt", false, kWrite,
         "C:\\dest\\x.txt"},
        {"a/b/c/d/e/f/g/h\\..\\..\\..\\..\\..\\..\\..\\..\\..\\x.txt", false, kLeaves, ""},
        {"a/../../x.txt", false, kLeaves, ""},
        {"../x.txt", false, kLeaves, ""},
        {"..", true, kLeaves, ""},
        {"a/b.txt", false, kWrite, "C:\\dest\\a\\b.txt"},
        {"a\\b/c.txt", false, kWrite, "C:\\dest\\a\\b\\c.txt"},
        {"a/./b/../c.txt", false, kWrite, "C:\\dest\\a\\c.txt"},
        // Doubled separators stay doubled; the system reads them as one.
        {"a//b.txt", false, kWrite, "C:\\dest\\a\\\\b.txt"},
        {"a\\/b.txt", false, kWrite, "C:\\dest\\a\\\\b.txt"},
        {"a//..//..//x", false, kLeaves, ""},
        // Trailing separators on folders.
        {"dir/", true, kWrite, "C:\\dest\\dir\\"},
        {"dir\\sub\\", true, kWrite, "C:\\dest\\dir\\sub\\"},
        // Folder entries that name the destination itself.
        {".", true, kItself, "C:\\dest"},
        {"a\\..", true, kItself, "C:\\dest"},
        {"a/..", true, kItself, "C:\\dest"},
        {"./", true, kItself, "C:\\dest\\"},
        {".", false, kLeaves, ""},
        {"a/..", false, kLeaves, ""},
        // Rooted names (kept after the user agreed to stored paths) go where
        // they point, either slash; network and device names never.
        {"/x.txt", false, kWrite, "C:\\x.txt"},
        {"\\x.txt", false, kWrite, "C:\\x.txt"},
        {"C:/x/y.txt", false, kWrite, "C:\\x\\y.txt"},
        {"D:\\x.txt", false, kWrite, "D:\\x.txt"},
        {"\\\\server\\share\\x.txt", false, kLeaves, ""},
        {"//server/share/x.txt", false, kLeaves, ""},
        {"/\\server\\share\\x.txt", false, kLeaves, ""},
        {"\\\\?\\C:\\x.txt", false, kLeaves, ""},
        {"\\\\.\\PhysicalDrive0", false, kLeaves, ""},
        {"//./nul", false, kLeaves, ""},
        {"C:x.txt", false, kLeaves, ""},
        {"C:../x.txt", false, kLeaves, ""},
        // Names Windows would read as something else.
        {"sub/con", false, kUnsafe, ""},
        {"a/b:c", false, kUnsafe, ""},
        {"a./b", false, kUnsafe, ""},
        // A file entry named like a folder would reach the file under that name.
        {"x\\", false, kUnsafe, ""},
        {"sub/x/", false, kUnsafe, ""},
    };
    CheckPlacements("C:\\dest", cases, sizeof cases / sizeof cases[0]);
}

TEST_F(PlacementSingleByte, TheDestinationsOwnFormDoesNotMatter)
{
    const PlacementCase trailing[] = {
        {"a.txt", false, kWrite, "C:\\dest\\a.txt"},
        {".", true, kItself, "C:\\dest"},
        {"a\\..\\..\\x", false, kLeaves, ""},
    };
    CheckPlacements("C:\\dest\\", trailing, 3);
    const PlacementCase slashes[] = {
        {"a.txt", false, kWrite, "C:\\dest\\sub\\a.txt"},
        {"a/..", true, kItself, "C:\\dest\\sub"},
    };
    CheckPlacements("C:/dest/sub", slashes, 2);
    const PlacementCase relative[] = {
        {"a/b.txt", false, kWrite, "out\\a\\b.txt"},
        {"a/../../x", false, kLeaves, ""},
    };
    CheckPlacements("out", relative, 2);
    const PlacementCase network[] = {
        {"a/b.txt", false, kWrite, "\\\\server\\share\\dest\\a\\b.txt"},
    };
    CheckPlacements("\\\\server\\share\\dest", network, 1);
}

// The final check alone, on paths the name walk never sees: it must hold by
// itself should the walk ever be wrong.
TEST_F(PlacementSingleByte, FinalCheckReadsThePathAsTheFileSystemDoes)
{
    struct Case {
        const char* path;
        const char* folder;
        PathPlace place;
    } cases[] = {
        {"C:\\dest\\a", "C:\\dest", PathPlace::Inside},
        {"C:\\dest\\a", "C:\\dest\\", PathPlace::Inside},
        {"C:/dest//a/", "C:\\dest", PathPlace::Inside},
        {"C:\\dest", "C:\\dest\\", PathPlace::Same},
        {"C:\\dest\\a\\..", "C:\\dest", PathPlace::Same},
        {"C:\\dest\\..\\x", "C:\\dest", PathPlace::Outside},
        {"C:\\dest2\\a", "C:\\dest", PathPlace::Outside},
        {"C:\\de", "C:\\dest", PathPlace::Outside},
        {"C:\\x", "C:\\dest", PathPlace::Outside},
        {"D:\\dest\\a", "C:\\dest", PathPlace::Outside},
        {"c:\\dest\\a", "C:\\dest", PathPlace::Inside}, // drive letters ignore case
        {"\\dest\\a", "C:\\dest", PathPlace::Outside},
        {"dest\\a", "C:\\dest", PathPlace::Outside},
        {"\\\\dest\\a", "\\dest", PathPlace::Outside},
        {"C:\\..\\..\\dest\\a", "C:\\dest", PathPlace::Inside}, // ".." stops at a root
        {"out\\a", "out", PathPlace::Inside},
        {"..\\out\\a", "..\\out", PathPlace::Inside},
        {"..\\..\\out\\a", "..\\out", PathPlace::Outside},
        {"a", "", PathPlace::Inside},
        {"..\\a", "", PathPlace::Outside},
        // Windows trims dots and spaces: such a component is not guessed at.
        {"C:\\dest\\...\\a", "C:\\dest", PathPlace::Outside},
        {"C:\\dest\\.. \\a", "C:\\dest", PathPlace::Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(c.place), static_cast<int>(PlaceOfPath(c.path, c.folder)))
            << "[" << c.path << "] against [" << c.folder << "]";
}

TEST_F(PlacementSingleByte, FinalCheckFoldsCaseOnlyWhereTheSystemDoes)
{
    PathPlace place = PlaceOfPath("C:\\DEST\\a", "C:\\dest");
#ifdef _WIN32
    EXPECT_EQ(static_cast<int>(PathPlace::Inside), static_cast<int>(place));
#else
    EXPECT_EQ(static_cast<int>(PathPlace::Outside), static_cast<int>(place));
#endif
    // Only ASCII letters fold: 0xC9 and 0xE9 stay two names.
    EXPECT_EQ(static_cast<int>(PathPlace::Outside),
              static_cast<int>(PlaceOfPath("C:\\d\xC9\\a", "C:\\d\xE9")));
}

// 0x95 0x5C is one character of code page 932 whose trail byte is "\".
TEST_F(PlacementDoubleByte, TrailBytesAreNeverSeparators)
{
    const PlacementCase cases[] = {
        {DBCS_5C "\\..\\x.txt", false, kWrite, "C:\\dest\\x.txt"},
        {DBCS_5C "/" DBCS_5C ".txt", false, kWrite, "C:\\dest\\" DBCS_5C "\\" DBCS_5C ".txt"},
        {"a" DBCS_5C, true, kWrite, "C:\\dest\\a" DBCS_5C},
        {"a" DBCS_5C "/", true, kWrite, "C:\\dest\\a" DBCS_5C "\\"},
        // Read byte by byte, the trail byte would add a level for ".." to undo.
        {"a" DBCS_5C "\\..\\..\\x.txt", false, kLeaves, ""},
        {DBCS_5C "/../../x.txt", false, kLeaves, ""},
        // "表.." is one name ending in dots, not "表" then "..".
        {DBCS_5C "..\\x.txt", false, kUnsafe, ""},
    };
    CheckPlacements("C:\\dest", cases, sizeof cases / sizeof cases[0]);
    // A destination that ends in such a character is matched whole.
    EXPECT_EQ(static_cast<int>(PathPlace::Inside),
              static_cast<int>(PlaceOfPath("C:\\" DBCS_5C "\\a", "C:\\" DBCS_5C)));
    EXPECT_EQ(static_cast<int>(PathPlace::Outside),
              static_cast<int>(PlaceOfPath("C:\\\x95\\a", "C:\\" DBCS_5C)));
}

// Names converted to UTF-8 are walked by whole sequences; a byte that starts
// no valid sequence is a character of its own and never swallows the
// separator after it, as a double-byte lead byte would.
TEST_F(PlacementUtf8, SequencesAreWholeCharacters)
{
    const PlacementCase cases[] = {
        {"日本語\\..\\x.txt", false, kWrite, "C:\\dest\\x.txt"},
        {"Привет/мир.txt", false, kWrite, "C:\\dest\\Привет\\мир.txt"},
        {"\xF0\x9F\x98\x80/é", true, kWrite, "C:\\dest\\\xF0\x9F\x98\x80\\é"},
        {"Привет\\..\\..\\x.txt", false, kLeaves, ""},
        // A lone lead byte is one character: the backslash after it separates.
        {"a\xC3\\..\\..\\x.txt", false, kLeaves, ""},
        {"\xE6\x97/../../x.txt", false, kLeaves, ""},
        // "été.." is one name ending in dots; "мир " one ending in a space.
        {"été..\\x.txt", false, kUnsafe, ""},
        {"мир \\x.txt", false, kUnsafe, ""},
        {"ok\\мир.", false, kUnsafe, ""},
    };
    CheckPlacements("C:\\dest", cases, sizeof cases / sizeof cases[0]);
    EXPECT_EQ(static_cast<int>(PathPlace::Inside),
              static_cast<int>(PlaceOfPath("C:\\Łódź\\a", "C:\\Łódź")));
    // "Łódź" and "Łódźx" share their bytes up to the last character only.
    EXPECT_EQ(static_cast<int>(PathPlace::Outside),
              static_cast<int>(PlaceOfPath("C:\\Łódźx\\a", "C:\\Łódź")));
}
