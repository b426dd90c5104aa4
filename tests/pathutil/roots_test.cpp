// Path kinds and roots: what counts as relative, as a root, and how a path is
// cut back to its root.
#include <gtest/gtest.h>

#include <cstring>

#include "pathutil/pathutil.h"

// One path and the expected result of a yes-or-no test on it.
struct KindCase {
    const char* path;
    bool expected;
};

TEST(PathKinds, IsUncPath)
{
    // The first two characters must both be separators, in any mix of '\' and '/'. "\\" with
    // nothing after it counts, while a single leading separator does not.
    const KindCase cases[] = {
        {"\\\\server\\share", true},
        {"\\\\", true},
        {"//server", true},
        {"/\\s", true},
        {"\\a", false},
        {"C:\\", false},
        {"", false},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(c.expected, IsUncPath(c.path)) << c.path;
}

TEST(PathKinds, IsRelativePath)
{
    // A leading separator or a drive letter makes a path non-relative, including the
    // drive-relative "C:a" and a bare "C:". The empty path counts as relative.
    const KindCase cases[] = {
        {"", true},     {"a\\b", true},      {"..\\x", true},  {".", true},
        {"\\a", false}, {"\\\\s\\h", false}, {"C:\\a", false}, {"C:a", false},
        {"C:", false},  {"a", true},         {"/a", false},    {"C:/a", false},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(c.expected, IsRelativePath(c.path)) << c.path;
}

TEST(PathKinds, IsRootPath)
{
    // A root is a drive with one separator, a lone separator, or a network prefix up to the share
    // name. "\\server\share\" is not a root because of the trailing separator, and "C:" is not one
    // without its separator.
    const KindCase cases[] = {
        {"C:\\", true},
        {"c:\\", true},
        {"C:", false},
        {"C:\\a", false},
        {"\\", true},
        {"\\a", false},
        {"\\\\", true},
        {"\\\\server", true},
        {"\\\\server\\", true},
        {"\\\\server\\share", true},
        {"\\\\server\\share\\", false},
        {"\\\\server\\share\\a", false},
        {"", false},
        {"a", false},
        {"C:/", true},
        {"/", true},
        {"//server/share", true},
        {"//server/share/", false},
        {"\\\\server/share\\a", false},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(c.expected, IsRootPath(c.path)) << c.path;
}

TEST(ReduceToRoot, CutsBackToTheRootOrFails)
{
    struct Case {
        const char* input;
        const char* output;
        bool result;
    };
    // The cut keeps the root's own separators ("C:/a/b" gives "C:/"). For a relative or
    // drive-relative path the result is false, but the path is still shortened, to "" or "C:".
    const Case cases[] = {
        {"C:\\a\\b", "C:\\", true},
        {"\\a\\b", "\\", true},
        {"\\\\server\\share\\a", "\\\\server\\share", true},
        {"C:\\", "C:\\", true},
        {"a\\b", "", false},
        {"C:a", "C:", false},
        {"C:/a/b", "C:/", true},
        {"//server/share/a", "//server/share", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        char path[64];
        strcpy(path, c.input);
        EXPECT_EQ(c.result, ReduceToRoot(path)) << c.input;
        EXPECT_STREQ(c.output, path) << c.input;
    }
}

TEST(FixRootForm, CompletesBareRoots)
{
    struct Case {
        const char* input;
        bool network;
        const char* output;
    };
    // With the network flag set, an empty path or a lone "\" becomes "\\". A bare "C:" gains a
    // backslash whether or not the flag is set, and longer paths are left as they are.
    const Case cases[] = {
        {"", false, "\\"},     {"", true, "\\\\"},   {"\\", true, "\\\\"},      {"\\", false, "\\"},
        {"C:", false, "C:\\"}, {"C:", true, "C:\\"}, {"C:\\a", false, "C:\\a"}, {"ab", false, "ab"},
    };
    for (const Case& c : cases) {
        // The longest result, "C:\" with its terminator, needs 4 of the 8 bytes.
        char path[8];
        strcpy(path, c.input);
        FixRootForm(path, c.network);
        EXPECT_STREQ(c.output, path) << c.input << " network " << c.network;
    }
}
