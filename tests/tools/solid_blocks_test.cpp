// How a solid archive's files are ordered and cut into blocks.
// Faults caught: a folder sorted after the files it holds, an extension taken
// from a folder's name or from a name that only starts with a dot, letters of
// another case sorted apart; a block cut that depends on anything but the
// sizes, a file without data opening a block of its own, a file larger than
// the block size joined to a block that already has data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/mrvpack/solid_blocks.h"

namespace {

SourceItem File(const std::string& name, uint64_t size = 1)
{
    SourceItem item;
    item.storedName = name;
    item.size = size;
    return item;
}

SourceItem Folder(const std::string& name)
{
    SourceItem item = File(name, 0);
    item.isDirectory = true;
    return item;
}

std::vector<std::string> Names(const std::vector<SourceItem>& items)
{
    std::vector<std::string> names;
    for (const SourceItem& item : items)
        names.push_back(item.storedName);
    return names;
}

TEST(OrderByType, FoldersFirstThenFilesByExtensionThenName)
{
    std::vector<SourceItem> items = {
        Folder("doc"),
        File("doc\\b.txt"),
        File("doc\\a.HTML"),
        Folder("doc\\x.d"),
        File("doc\\x.d\\readme"),
        File(".profile"),
        File("a.txt"),
        File("doc\\c.html"),
        File("z.gz"),
        File("doc\\A.TXT"),
        File("noext"),
    };
    OrderByType(items);
    std::vector<std::string> expected = {
        "doc",
        "doc\\x.d",
        // No extension: a dot that starts the name, or one in a folder's name.
        ".profile",
        "doc\\x.d\\readme",
        "noext",
        "z.gz",
        "doc\\a.HTML",
        "doc\\c.html",
        "a.txt",
        "doc\\A.TXT",
        "doc\\b.txt",
    };
    EXPECT_EQ(Names(items), expected);
}

TEST(GroupIntoBlocks, CutsByDataSizeOnly)
{
    struct Case {
        const char* what;
        std::vector<SourceItem> items;
        uint64_t blockBytes;
        std::vector<size_t> firsts; // each block's first item
    };
    const Case cases[] = {
        {"all fit", {File("a", 3), File("b", 3)}, 10, {0}},
        {"exact fit stays", {File("a", 5), File("b", 5), File("c", 1)}, 10, {0, 2}},
        {"one over starts the next", {File("a", 6), File("b", 5), File("c", 5)}, 10, {0, 1}},
        {"a large file alone", {File("a", 2), File("big", 25), File("c", 2)}, 10, {0, 1, 2}},
        {"a large file first", {File("big", 25), File("c", 2)}, 10, {0, 1}},
        {"folders and empty files never open a block",
         {File("a", 10), Folder("d"), File("e", 0), File("b", 1)},
         10,
         {0, 3}},
        {"nothing but folders", {Folder("d"), Folder("e")}, 10, {0}},
        {"no items", {}, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<PackBlock> blocks = GroupIntoBlocks(c.items, c.blockBytes);
        std::vector<size_t> firsts;
        size_t expectedFirst = 0;
        for (const PackBlock& block : blocks) {
            firsts.push_back(block.first);
            // Consecutive and covering every item.
            EXPECT_EQ(block.first, expectedFirst);
            EXPECT_LT(block.first, block.end);
            expectedFirst = block.end;
        }
        EXPECT_EQ(expectedFirst, c.items.size());
        EXPECT_EQ(firsts, c.firsts);
    }
}

} // namespace
