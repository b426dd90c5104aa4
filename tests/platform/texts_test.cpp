// The string table and the text blocks. Under Wine the strings come from the
// linked STRINGTABLE resource through LoadStringA, so this checks that the
// resource compiler kept every CP1252 byte of resources/strings.h.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/platform.h"
#include "resources/strings.h"

namespace {

struct Entry {
    int id;
    const char* text;
    bool inStub; // in the self-extractor's STRINGTABLE
};

#define MRV_TEST_STUB true
#define MRV_TEST_TOOLS false
#define MRV_TEST_STRING(symbol, id, where, french, english) {id, french, MRV_TEST_##where},
const Entry kEntries[] = {MRV_STRING_TABLE(MRV_TEST_STRING)};
#undef MRV_TEST_STRING

} // namespace

TEST(StringTable, HoldsTheIdsTheProgramUses)
{
    std::set<int> ids;
    for (const Entry& e : kEntries)
        ids.insert(e.id);
    // Later messages may join the table; these must always be there.
    for (int id :
         {81, 82, 83, 84, 85, 204, 205, 206, 208, 212, 219, 221, 222, 223, 224, 225, 226, 227})
        EXPECT_EQ(1u, ids.count(id)) << id;
    EXPECT_EQ(sizeof kEntries / sizeof kEntries[0], ids.size()) << "an id is listed twice";
}

TEST(StringTable, EveryStringLoadsByteForByte)
{
    for (const Entry& e : kEntries) {
        char buffer[512];
        memset(buffer, 'x', sizeof buffer);
        int length = PlatformLoadString(e.id, buffer, sizeof buffer);
#ifdef _WIN32
        // The tools' own messages stay out of the program's table.
        if (!e.inStub) {
            EXPECT_EQ(0, length) << e.id;
            continue;
        }
#endif
        EXPECT_EQ(static_cast<int>(strlen(e.text)), length) << e.id;
        EXPECT_EQ(std::string(e.text), std::string(buffer)) << e.id;
    }
}

TEST(StringTable, LoadingCutsToTheBufferAndMissingIdsGiveNothing)
{
    char buffer[16];
    memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(4, PlatformLoadString(85, buffer, 5));
    EXPECT_STREQ("Extr", buffer);
    EXPECT_EQ('x', buffer[5]);

    // The accented bytes (CP1252 0xE9) survive the cut unchanged.
    char accented[32];
    EXPECT_EQ(22, PlatformLoadString(82, accented, 23));
    EXPECT_STREQ("Ce dossier contient d\351", accented);

    strcpy(buffer, "stale");
    EXPECT_EQ(0, PlatformLoadString(9999, buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
    strcpy(buffer, "stale");
    EXPECT_EQ(0, PlatformLoadString(85, buffer, 1));
    EXPECT_STREQ("", buffer);
}
