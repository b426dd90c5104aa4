// Character search: positions are whole characters, and "none" and "end"
// results are told apart as the callers rely on.
#include <gtest/gtest.h>

#include <cstring>

#include "pathutil/pathutil.h"

// A missing character gives nullptr, not the end of the string, and the terminator is never
// matched, so the empty string also gives nullptr.
TEST(CharacterSearch, FindCharacterGivesFirstOccurrenceOrNone)
{
    const char* s = "a\\b\\c";
    EXPECT_EQ(s + 1, FindCharacter(s, '\\'));
    EXPECT_EQ(s, FindCharacter(s, 'a'));
    EXPECT_EQ(nullptr, FindCharacter(s, 'z'));
    EXPECT_EQ(nullptr, FindCharacter("", '\\'));
}

TEST(CharacterSearch, FindLastCharacterStopsBeforeTheLimit)
{
    // The backslashes sit at offsets 1, 3 and 5, and the limit is exclusive: with limit s + 5 the
    // search reaches back to 3, and with limit s + 1 nothing is left before it, so the result is
    // nullptr.
    const char* s = "a\\b\\c\\";
    EXPECT_EQ(s + 5, FindLastCharacter(s, nullptr, '\\'));
    EXPECT_EQ(s + 3, FindLastCharacter(s, s + 5, '\\'));
    EXPECT_EQ(s + 1, FindLastCharacter(s, s + 3, '\\'));
    EXPECT_EQ(nullptr, FindLastCharacter(s, s + 1, '\\'));
    EXPECT_EQ(nullptr, FindLastCharacter(s, nullptr, 'z'));
}

// Unlike the plain character searches, these never return nullptr: with no separator, the next one
// is the terminator and the last one is the string's start.
TEST(CharacterSearch, SeparatorSearchesTakeBothSlashesAndFallBackToEndAndStart)
{
    const char* none = "abc";
    EXPECT_EQ(none + 3, FindNextSeparator(none));
    EXPECT_EQ(none, FindLastSeparator(none, nullptr));
    const char* some = "C:\\a\\b";
    EXPECT_EQ(some + 2, FindNextSeparator(some));
    EXPECT_EQ(some + 4, FindLastSeparator(some, nullptr));
    // In "C:\a\b" the separators are at 2 and 4, and a limit of 4 excludes the one at 4, which
    // leaves 2.
    EXPECT_EQ(some + 2, FindLastSeparator(some, some + 4));
    const char* mixed = "a/b\\c/d";
    EXPECT_EQ(mixed + 1, FindNextSeparator(mixed));
    EXPECT_EQ(mixed + 5, FindLastSeparator(mixed, nullptr));
    EXPECT_EQ(mixed + 3, FindLastSeparator(mixed, mixed + 5));
    const char* empty = "";
    // In an empty string the start and the terminator coincide, so both fallbacks return the same
    // pointer.
    EXPECT_EQ(empty, FindNextSeparator(empty));
    EXPECT_EQ(empty, FindLastSeparator(empty, nullptr));
}

TEST(CharacterSearch, CharacterAtReadsTwoBytesLowFirstButNotPastTheEnd)
{
    // The first byte is the low half and the second the high half: 'a' 0x61 and 'b' 0x62 give
    // 0x6261. For "a" the high byte is the terminator, giving 0x0061, and for "" nothing after the
    // terminator is read.
    EXPECT_EQ(0x6261, CharacterAt("ab"));
    EXPECT_EQ(0x0061, CharacterAt("a"));
    EXPECT_EQ(0, CharacterAt(""));
}

TEST(SlashesToBackslashes, TurnsEverySlashAndTellsWhetherABackslashIsLeft)
{
    struct Case {
        const char* input;
        const char* output;
        bool result;
    };
    const Case cases[] = {
        {"a/b/c", "a\\b\\c", true}, {"a\\b", "a\\b", true}, {"abc", "abc", false}, {"", "", false},
        {"//", "\\\\", true},
    };
    for (const Case& c : cases) {
        char buffer[32];
        strcpy(buffer, c.input);
        // The result is true when the buffer holds a backslash afterwards, whether it came from a
        // slash or was already there.
        EXPECT_EQ(c.result, SlashesToBackslashes(buffer)) << c.input;
        EXPECT_STREQ(c.output, buffer) << c.input;
    }
}

TEST(CopyText, CutsToTheBufferAndAlwaysTerminates)
{
    char buffer[8];
    memset(buffer, 'x', sizeof buffer);
    // With size 5 only four characters and the terminator fit, and the 'x' at index 5 shows
    // nothing beyond the size was written.
    CopyText(buffer, "abcdefghij", 5);
    EXPECT_STREQ("abcd", buffer);
    EXPECT_EQ('x', buffer[5]);
    CopyText(buffer, "ab", sizeof buffer);
    EXPECT_STREQ("ab", buffer);
    // Size 1 leaves room only for the terminator.
    CopyText(buffer, "abc", 1);
    EXPECT_STREQ("", buffer);
}
