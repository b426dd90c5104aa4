// Faults caught: the argument not put in place of "%s"; a "%" in the argument
// taken as a conversion; a second conversion reading an argument that was
// never given; a result written past its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "report/message_text.h"

namespace {

TEST(FormatWithText, PutsTheTextInPlaceOfTheConversion)
{
    struct Case {
        const char* format;
        const char* text;
        const char* expected;
    } cases[] = {
        {"Extraction de %s", "dossier\\a.txt", "Extraction de dossier\\a.txt"},
        {"%s Erreur CRC !", "a.txt", "a.txt Erreur CRC !"},
        {"Ce dossier contient d\351j\340 un fichier appel\351 '%s'", "C:\\x",
         "Ce dossier contient d\351j\340 un fichier appel\351 'C:\\x'"},
        {"Mauvais Header", "", "Mauvais Header"},
        {"", "ignored", ""},
        {"100%% %s", "fait", "100% fait"},
        {"%s", "50%s %d %n", "50%s %d %n"},
        {"%s et %s, %i", "un", "un et %s, %i"},
        {"fin %", "x", "fin %"},
    };
    for (const Case& c : cases) {
        char result[128];
        const uint32_t length = FormatWithText(result, sizeof result, c.format, c.text);
        EXPECT_STREQ(result, c.expected) << c.format;
        EXPECT_EQ(length, strlen(c.expected)) << c.format;
    }
}

TEST(FormatWithText, CutsAtTheBuffer)
{
    char result[16 + 4];
    memset(result, 'Z', sizeof result);
    const uint32_t length = FormatWithText(result, 16, "Extraction de %s", "un-nom-bien-trop-long");
    EXPECT_EQ(length, 15u);
    EXPECT_EQ(std::string(result), "Extraction de u");
    EXPECT_EQ(result[16], 'Z');
}

} // namespace
