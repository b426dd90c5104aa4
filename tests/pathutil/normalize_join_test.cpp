// Normalizing and joining: "." and ".." resolution, the four ways a name
// meets a folder, and the 260-byte limit (refused, never overrun).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pathutil/pathutil.h"

// One input path and the text expected in the output buffer.
struct TextCase {
    const char* input;
    const char* output;
};

TEST(NormalizePath, ResolvesDotsWithoutClimbingAboveTheRoot)
{
    // ".." never climbs above the root: "C:\.." stays "C:\". A relative input comes out rooted, so
    // "a\..\c" becomes "\c" and "", "." and ".." all become "\". A network path can lose its share
    // but not its server: "\\server\share\.." gives "\\server". Slashes come out as backslashes,
    // and doubled separators are kept.
    const TextCase cases[] = {
        {"C:\\a\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\.\\b", "C:\\a\\b"},
        {"C:\\a\\.", "C:\\a"},
        {"C:\\a\\..", "C:\\"},
        {"C:\\..", "C:\\"},
        {"C:\\a\\..\\..\\b", "C:\\b"},
        {"a\\..\\c", "\\c"},
        {"\\\\server\\share\\..", "\\\\server"},
        {"\\\\server\\share\\a\\..\\b", "\\\\server\\share\\b"},
        {"C:\\a\\\\b", "C:\\a\\\\b"}, // doubled backslashes are kept
        {"C:\\...\\x", "C:\\...\\x"}, // three dots are a name
        {"C:\\..a\\b..", "C:\\..a\\b.."},
        {".\\a", "a"},
        {"", "\\"},
        {"C:", "C:\\"},
        {"\\\\", "\\\\"},
        {"..", "\\"},
        {".", "\\"},
        {"C:\\a\\..\\.", "C:\\"},
        // "/" separates too, and comes out as "\\".
        {"C:/a/b/../c", "C:\\a\\c"},
        {"a/b\\..\\..\\x", "\\x"},
        {"C:\\d\\a/b\\..\\..\\x", "C:\\d\\x"},
        {"C:/a//b", "C:\\a\\\\b"},
        {"C:/..", "C:\\"},
        {"//server/share/../x", "\\\\server\\x"},
        {"/", "\\"},
    };
    for (const TextCase& c : cases) {
        // The output is written in full for every case, so nothing carries over from the previous
        // loop pass.
        char output[kPathSize];
        EXPECT_TRUE(NormalizePath(output, c.input)) << c.input;
        EXPECT_STREQ(c.output, output) << c.input;
    }
}

TEST(JoinPaths, PlacesTheNameByItsKind)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* output;
    };
    // A relative name goes after one backslash. A name with one leading separator replaces all but
    // the folder's root ("C:\out" + "\a" gives "C:\a"). A drive or network name replaces the
    // folder completely. ".." climbs no higher than the root. An empty name or folder yields the
    // other part unchanged.
    const Case cases[] = {
        {"C:\\out", "a\\b.txt", "C:\\out\\a\\b.txt"},
        {"C:\\out\\", "a\\b.txt", "C:\\out\\a\\b.txt"},
        {"C:\\out", "\\a\\b.txt", "C:\\a\\b.txt"},
        {"C:\\out", "D:\\x.txt", "D:\\x.txt"},
        {"C:\\out", "..\\x.txt", "C:\\x.txt"},
        {"C:\\out", "..\\..\\..\\x.txt", "C:\\x.txt"},
        {"C:\\out", "", "C:\\out"},
        {"", "a\\b", "a\\b"},
        {"C:\\out", "\\\\server\\share\\f", "\\\\server\\share\\f"},
        {"\\\\server\\share\\out", "\\f", "\\\\server\\share\\f"},
        {"C:\\out", "D:rel", "D:rel"},
        {"C:\\out", ".\\a\\.\\b", "C:\\out\\a\\b"},
        {"C:\\out", "a/b.txt", "C:\\out\\a\\b.txt"},
        {"C:/out/", "a.txt", "C:\\out\\a.txt"},
        {"C:\\out", "/a/b.txt", "C:\\a\\b.txt"},
        {"C:\\out", "//server/share/f", "\\\\server\\share\\f"},
        {"C:\\out", "D:/x.txt", "D:\\x.txt"},
    };
    for (const Case& c : cases) {
        // The "stale" text shows the output is overwritten, and the check on the return value
        // shows success returns the output buffer itself.
        char output[kPathSize] = "stale";
        EXPECT_EQ(output, JoinPaths(output, c.folder, c.name)) << c.folder << " + " << c.name;
        EXPECT_STREQ(c.output, output) << c.folder << " + " << c.name;
    }
}

// The 32 guard bytes follow the path buffer directly, so any write past kPathSize changes one of
// them.
struct GuardedPath {
    char path[kPathSize];
    char guard[32];
};

static std::string Guard()
{
    return std::string(32, 'G');
}

TEST(JoinPaths, RefusesEveryJoinThatDoesNotFitAndLeavesTheOutputEmpty)
{
    const std::string name200(200, 'n');
    const std::string folder200 = "C:\\" + std::string(197, 'f');
    const std::string long300 = "C:\\" + std::string(297, 'x');
    struct Case {
        std::string folder;
        std::string name;
    };
    // For example, the first case needs 200 + 1 + 200 = 401 characters. The second already holds
    // 259, so the joining backslash would leave no byte for the terminator.
    const Case cases[] = {
        {folder200, name200},                      // relative, too long together
        {"C:\\" + std::string(256, 'f'), "a"},     // folder of 259: no room for the backslash
        {"C:\\out", "\\" + std::string(256, 'n')}, // under the root: 3 + 256 > 258
        {"C:\\out", long300},                      // absolute name too long
        {"", long300},                             // no folder, name too long
        {long300, ""},                             // no name, folder too long
        {"C:\\out", "\\\\server\\" + std::string(260, 's')}, // network name too long
    };
    for (const Case& c : cases) {
        GuardedPath out;
        memset(&out, 'G', sizeof out);
        // After a refusal the output must be empty rather than still reading "stale", and the
        // guard must be untouched.
        strcpy(out.path, "stale");
        EXPECT_EQ(nullptr, JoinPaths(out.path, c.folder.c_str(), c.name.c_str()))
            << c.folder.size() << " + " << c.name.size();
        EXPECT_STREQ("", out.path);
        EXPECT_EQ(Guard(), std::string(out.guard, 32));
    }
}

TEST(JoinPaths, UsesTheWholeBufferAtTheLimits)
{
    // Relative: 255 + backslash + 3 = 259 characters.
    std::string folder = "C:\\" + std::string(252, 'f');
    GuardedPath out;
    memset(&out, 'G', sizeof out);
    // 255 + 1 + 3 = 259 characters, so the terminator lands in the buffer's last byte and the
    // guard stays whole.
    ASSERT_NE(nullptr, JoinPaths(out.path, folder.c_str(), "abc"));
    EXPECT_EQ(folder + "\\abc", out.path);
    EXPECT_EQ(Guard(), std::string(out.guard, 32));

    // Under the root: "C:\" and 255 characters = 258.
    std::string underRoot(255, 'r');
    ASSERT_NE(nullptr, JoinPaths(out.path, "C:\\out", ("\\" + underRoot).c_str()));
    EXPECT_EQ("C:\\" + underRoot, out.path);

    // A folder longer than a path still has its root taken for a rooted name.
    std::string longFolder = "C:\\" + std::string(400, 'f');
    // Only the folder's root "C:\" is used here, so a 403-character folder still gives a result
    // that fits.
    ASSERT_NE(nullptr, JoinPaths(out.path, longFolder.c_str(), "\\x"));
    EXPECT_STREQ("C:\\x", out.path);
    EXPECT_EQ(Guard(), std::string(out.guard, 32));
}

TEST(NormalizePath, RefusesAnInputThatDoesNotFitAPathBuffer)
{
    GuardedPath out;
    memset(&out, 'G', sizeof out);
    // 3 + 256 = 259 characters is the longest input accepted; one more is refused and leaves the
    // output empty.
    std::string longest = "C:\\" + std::string(256, 'a');
    EXPECT_TRUE(NormalizePath(out.path, longest.c_str()));
    EXPECT_EQ(longest, out.path);

    std::string tooLong = "C:\\" + std::string(257, 'a');
    EXPECT_FALSE(NormalizePath(out.path, tooLong.c_str()));
    EXPECT_STREQ("", out.path);
    // Long inputs that shrink through ".." are refused too: the input itself must fit.
    std::string shrinking = "C:\\" + std::string(300, 'a') + "\\..";
    // The length check applies to the input before any ".." is resolved, so this input is refused
    // even though "C:\" + 300 + "\.." would resolve to "C:\".
    EXPECT_FALSE(NormalizePath(out.path, shrinking.c_str()));
    EXPECT_EQ(Guard(), std::string(out.guard, 32));
}
