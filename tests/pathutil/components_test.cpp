// Taking paths apart: extension, file name part, last component, trailing
// backslash. The tables hold the documented examples and the cases at the
// edges (roots, empty paths, leading and trailing separators).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pathutil/pathutil.h"

struct SplitCase {
    const char* path;
    const char* expected; // the text from the returned position on
};

TEST(FindExtension, FindsTheLastDotOfTheLastComponent)
{
    const SplitCase cases[] = {
        {"archive.part1.mrv", ".mrv"},
        {"C:\\dir\\file.txt", ".txt"},
        {"folder.old\\file", ""},
        {"file", ""},
        {".hidden", ".hidden"},
        {"name.ext more", ""}, // a space after the dot forgets it
        {"a.b c.d", ".d"},
        {"folder.old/file", ""},
        {"file.", "."},
        {"", ""},
    };
    for (const SplitCase& c : cases)
        EXPECT_STREQ(c.expected, FindExtension(c.path)) << c.path;
}

TEST(CutExtension, EndsThePathAtTheExtension)
{
    char path[64] = "D:\\vol\\backup.part1.mrv";
    EXPECT_EQ(path, CutExtension(path));
    EXPECT_STREQ("D:\\vol\\backup.part1", path);
    char none[64] = "folder.old\\file";
    CutExtension(none);
    EXPECT_STREQ("folder.old\\file", none);
}

TEST(FindFileNamePart, GivesTheLastComponent)
{
    const SplitCase cases[] = {
        {"C:\\a\\b.txt", "b.txt"},
        {"a\\b\\", "b\\"}, // the trailing backslash stays with the name
        {"C:", "C:"},
        {"C:x", "x"},
        {"C:\\", "C:\\"},
        {"name", "name"},
        {"\\\\server\\share", "share"},
        {"a\\\\", "a\\\\"}, // doubled separators start no component
        {"", ""},
        // "/" separates as "\\" does.
        {"C:/a/b.txt", "b.txt"},
        {"a\\b/c", "c"},
        {"a/b/", "b/"},
        {"a/\\", "a/\\"},
    };
    for (const SplitCase& c : cases)
        EXPECT_STREQ(c.expected, FindFileNamePart(c.path)) << c.path;
}

TEST(StripLastComponent, RemovesOneComponentButNeverTheRoot)
{
    struct Case {
        const char* input;
        const char* output;
        bool result;
    };
    const Case cases[] = {
        {"C:\\a\\b.txt", "C:\\a", true},
        {"C:\\a", "C:\\", true},
        {"C:a", "C:", true},
        {"\\a", "\\", true},
        {"a.txt", "", true},
        {"a\\b\\", "a\\b", true},
        {"\\\\server", "\\", true},
        {"C:", "C:", false},
        {"C:\\", "C:\\", false},
        {"\\", "\\", false},
        {"", "", false},
        {"C:/a/b.txt", "C:/a", true},
        {"C:/a", "C:/", true},
        {"a/b\\c", "a/b", true},
        {"/a", "/", true},
        {"C:/", "C:/", false},
        {"/", "/", false},
    };
    for (const Case& c : cases) {
        char path[64];
        strcpy(path, c.input);
        EXPECT_EQ(c.result, StripLastComponent(path)) << c.input;
        EXPECT_STREQ(c.output, path) << c.input;
    }
}

TEST(AppendBackslash, AddsOneUnlessPresentAndReturnsTheNewEnd)
{
    struct Case {
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"C:\\out", "C:\\out\\"},
        {"C:\\out\\", "C:\\out\\"},
        {"C:/out/", "C:/out/"},
        {"C:", "C:\\"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char path[kPathSize];
        strcpy(path, c.input);
        char* end = AppendBackslash(path);
        EXPECT_STREQ(c.output, path) << c.input;
        EXPECT_EQ(path + strlen(path), end) << c.input;
    }
}

// The path sits in exactly kPathSize bytes with a guard after it.
struct GuardedPath {
    char path[kPathSize];
    char guard[32];
};

TEST(AppendBackslash, FillsAPathBufferToItsLastByteButNoFurther)
{
    GuardedPath fits;
    memset(&fits, 'G', sizeof fits);
    std::string longest(258, 'a');
    strcpy(fits.path, longest.c_str());
    char* end = AppendBackslash(fits.path);
    ASSERT_NE(nullptr, end);
    EXPECT_EQ(259u, strlen(fits.path));
    EXPECT_EQ('\\', fits.path[258]);
    EXPECT_EQ(fits.path + 259, end);
    EXPECT_EQ(std::string(32, 'G'), std::string(fits.guard, 32));

    GuardedPath full;
    memset(&full, 'G', sizeof full);
    std::string tooLong(259, 'a');
    strcpy(full.path, tooLong.c_str());
    EXPECT_EQ(nullptr, AppendBackslash(full.path));
    EXPECT_EQ(tooLong, full.path);
    EXPECT_EQ(std::string(32, 'G'), std::string(full.guard, 32));

    // Already ending with a backslash changes nothing, but 259 bytes is still refused.
    std::string endsWithBackslash = std::string(258, 'a') + "\\";
    strcpy(full.path, endsWithBackslash.c_str());
    EXPECT_EQ(nullptr, AppendBackslash(full.path));
}
