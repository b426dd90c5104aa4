// Paths in UTF-8 are walked by whole characters. Faults caught: a character
// cut in two by a step or a step back; a malformed sequence (overlong form,
// surrogate, past U+10FFFF, cut short) taken as one character, so that it
// swallows the byte after it (a separator, the terminator).
#include <gtest/gtest.h>

#include <vector>

#include "pathutil/pathutil.h"
#include "platform/common/utf8.h"
#include "platform/platform.h"
#include "tests/pathutil/code_page.h"

TEST(Utf8Sequences, LengthOfTheCharacterAt)
{
    const struct {
        const char* text;
        uint32_t length;
    } cases[] = {
        {"", 0},
        {"a", 1},
        {"\\", 1},
        {"\xC3\xA9", 2},         // é
        {"\xE6\x97\xA5", 3},     // 日
        {"\xF0\x9F\x98\x80", 4}, // an emoji
        {"\xEF\xBF\xBF", 3},     // U+FFFF
        {"\xF4\x8F\xBF\xBF", 4}, // U+10FFFF
        {"\x80", 1},             // a continuation byte alone
        {"\xC0\xAF", 1},         // "/" in an overlong form
        {"\xC1\xBF", 1},
        {"\xE0\x80\xAF", 1},     // overlong
        {"\xE0\x9F\xBF", 1},     // overlong
        {"\xED\xA0\x80", 1},     // a surrogate
        {"\xF0\x80\x80\xAF", 1}, // overlong
        {"\xF4\x90\x80\x80", 1}, // past U+10FFFF
        {"\xF5\x80\x80\x80", 1},
        {"\xFF", 1},
        {"\xC3", 1}, // cut by the terminator
        {"\xE6\x97", 1},
        {"\xC3\\", 1}, // a separator does not continue a sequence
        {"\xF0\x9F\x98/", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.length, Utf8CharacterLength(c.text)) << testing::PrintToString(c.text);
}

TEST_F(Utf8CodePage, StepsForwardAndBackByWholeCharacters)
{
    // a é 日 emoji \ (a lone lead byte) /
    const char text[] = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\\\xC3/";
    const std::vector<long> starts = {0, 1, 3, 6, 10, 11, 12};
    std::vector<long> forward;
    for (const char* p = text; *p != '\0'; p = PlatformCharNext(p))
        forward.push_back(p - text);
    EXPECT_EQ(starts, forward);
    std::vector<long> backward;
    const char* end = text + sizeof text - 1;
    for (const char* p = end; p > text;) {
        p = PlatformCharPrev(text, p);
        backward.insert(backward.begin(), p - text);
    }
    EXPECT_EQ(starts, backward);
    EXPECT_EQ(text + 10, FindLastCharacter(text, text + 12, '\\'));
    EXPECT_EQ(text + 12, FindNextSeparator(text + 11));
}
