// What the packer takes from a POSIX folder.
// Faults caught: a link that leads nowhere or back into the walked folder
// stopping the walk or looping; a name with a backslash stored as two
// components; the read-only, folder and archive attributes wrong; a trailing
// slash not meaning "the contents only"; folders after their contents.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/pathutil/test_folder.h"
#include "tests/support/recording_ui.h"
#include "tools/mrvpack/source_tree.h"

namespace {

void Touch(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("x", file);
    fclose(file);
}

TEST(SourceTree, WalksLinksAndNamesAsTheFormatNeeds)
{
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    std::string root = NativePath(folder.Path("tree"));
    std::filesystem::create_directories(root + "/sub/deeper");
    Touch(root + "/sub/deeper/file.txt");
    Touch(root + "/b.txt");
    Touch(root + "/read-only.txt");
    chmod((root + "/read-only.txt").c_str(), 0444);
    Touch(root + "/back\\slash");
    ASSERT_EQ(symlink("nowhere", (root + "/dangling").c_str()), 0);
    ASSERT_EQ(symlink("..", (root + "/sub/loop").c_str()), 0);
    ASSERT_EQ(symlink("b.txt", (root + "/link-to-b").c_str()), 0);

    struct Case {
        std::string input;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {root,
         {"tree", "tree\\b.txt", "tree\\link-to-b", "tree\\read-only.txt", "tree\\sub",
          "tree\\sub\\deeper", "tree\\sub\\deeper\\file.txt"}},
        {root + "/",
         {"b.txt", "link-to-b", "read-only.txt", "sub", "sub\\deeper", "sub\\deeper\\file.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<SourceItem> items;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            CollectSources({c.input}, items, [&](const std::string& w) { warnings.push_back(w); }));
        std::vector<std::string> names;
        for (const SourceItem& item : items)
            names.push_back(item.storedName);
        EXPECT_EQ(names, c.names);
        // The dangling link, the link back up and the backslash name.
        ASSERT_EQ(warnings.size(), 3u);
        for (const SourceItem& item : items) {
            uint32_t expected = item.isDirectory                                         ? 0x10u
                                : item.storedName.find("read-only") != std::string::npos ? 0x21u
                                                                                         : 0x20u;
            EXPECT_EQ(item.attributes, expected) << item.storedName;
            EXPECT_NE(item.writeTime, 0u);
        }
    }
}

TEST(SourceTree, NothingUsableIsAnError)
{
    std::vector<SourceItem> items;
    unsigned warnings = 0;
    EXPECT_FALSE(
        CollectSources({"/no/such/path/here"}, items, [&](const std::string&) { ++warnings; }));
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(items.empty());
}

} // namespace
