// Names between an archive's code page and the local encoding, the -x
// patterns, the names Windows would take for one, and the English wordings.
// Faults caught: a trail byte 0x5C taken for a separator (CP932 "表"); an
// escape that drops a byte, or that makes a separator, a dot or a control of
// a character with no local form (a lead byte escaped alone, its trail 0x5C
// left to split the name); a character replaced by "?" instead of refused; a
// DBCS trail byte folded as an ASCII letter when names are compared; the
// contents of two colliding folders reported once per file; a `?` pattern
// crossing a separator; a string id without an English wording, or one whose
// arguments differ from the French format's; a core message shown in
// French, or its path with backslashes on POSIX; a UTF-8 C1 control
// reaching the terminal; a name stored as UTF-8 that is not UTF-8 (overlong,
// surrogate, cut short) made a name of, or its character split from the
// escape; a local name that is not UTF-8 stored under --codepage utf-8.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "report/string_ids.h"
#include "resources/strings.h"
#include "tools/codepage/code_page.h"
#include "tools/console/console_text.h"
#include "tools/mrvpack/exclude_pattern.h"
#include "tools/mrvpack/name_collisions.h"
#include "tools/mrvx/console_ui.h"
#include "tools/mrvx/english_messages.h"

namespace {

#ifndef _WIN32
TEST(CodePage, StoredNamesBecomeUtf8AndWhatHasNoFormIsEscapedByte)
{
    struct Case {
        unsigned codePage;
        const char* stored;
        const char* local;
    };
    const Case cases[] = {
        {1252,
         "Donn\xe9"
         "es\\\xe9t\xe9 2004.txt",
         "Donn\xc3\xa9"
         "es\\\xc3\xa9t\xc3\xa9 2004.txt"},
        {1252, "\x80.txt", "\xe2\x82\xac.txt"}, // the euro sign
        {1252, "a\x81\x8d.txt", "a%81%8D.txt"}, // no character at all
        {1251, "\xcf\xf0\xe8\xe2\xe5\xf2", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
        {932, "\x95\x5c\\\x95\x5c.txt", "\xe8\xa1\xa8\\\xe8\xa1\xa8.txt"}, // 表\表.txt
        {932, "a\x95", "a%95"},        // a lead byte cut off by the end
        {932, "\x85\x5cx", "%85%5Cx"}, // no such character: both bytes escaped
        {932, "\x5c\x7e", "\\~"},      // single bytes as ASCII
        // UTF-8 stays as it is, four-byte characters included (日本\😀).
        {65001, "\xe6\x97\xa5\xe6\x9c\xac\\\xf0\x9f\x98\x80",
         "\xe6\x97\xa5\xe6\x9c\xac\\\xf0\x9f\x98\x80"},
        // Not UTF-8: a stray continuation byte, an overlong "/", a
        // surrogate, a lead byte cut off by the end, one before a separator.
        {65001, "a\x80.txt", "a%80.txt"},
        {65001, "\xc0\xaf", "%C0%AF"},
        {65001, "\xed\xa0\x80x", "%ED%A0%80x"},
        {65001, "a\xe6\x97", "a%E6%97"},
        {65001, "\xe6\\x", "%E6\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(StoredToLocal(c.codePage, c.stored), c.local);
        // What converted comes back as it was stored.
        std::string back;
        if (std::string(c.local).find('%') == std::string::npos) {
            EXPECT_TRUE(LocalToStored(c.codePage, c.local, back));
            EXPECT_EQ(back, c.stored);
        }
    }
}

TEST(CodePage, AnEscapeNeverSplitsOrEndsANameInAnyDoubleByteCodePage)
{
    // Every two-byte sequence after a lead byte: whatever converts or not,
    // the local name holds no separator, dot or control made of its bytes.
    for (unsigned codePage : {932u, 936u, 949u, 950u}) {
        ASSERT_TRUE(CodePageAvailable(codePage));
        unsigned leads = 0;
        for (unsigned lead = 0x80; lead < 0x100; ++lead) {
            if (!CodePageLeadByte(codePage, static_cast<unsigned char>(lead)))
                continue;
            ++leads;
            for (unsigned trail = 1; trail < 0x100; ++trail) {
                std::string stored = {static_cast<char>(lead), static_cast<char>(trail)};
                std::string local = StoredToLocal(codePage, stored);
                ASSERT_FALSE(local.empty());
                for (char c : local) {
                    unsigned char b = static_cast<unsigned char>(c);
                    ASSERT_TRUE(b != '\\' && b != '/' && b != '.' && b >= 0x20 && b != 0x7F)
                        << codePage << ": " << std::hex << lead << " " << trail << " -> " << local;
                }
            }
        }
        EXPECT_GT(leads, 50u) << codePage;
    }
    EXPECT_FALSE(CodePageLeadByte(1252, 0x95));
    EXPECT_TRUE(CodePageLeadByte(932, 0x95));
    EXPECT_FALSE(CodePageLeadByte(932, 0xA0)); // a half-width katakana stands alone
}

TEST(CodePage, ALocalNameWithoutAFormIsRefusedNeverReplaced)
{
    struct Case {
        unsigned codePage;
        const char* local;
    };
    const Case cases[] = {
        {1252, "\xe8\xa1\xa8.txt"},         // 表 in Western European
        {932, "caf\xc3\xa9.txt"},           // é in Japanese
        {1251, "\xe2\x82\xac\xe8\xa1\xa8"}, // the euro sign is there, 表 is not
        {1252, "caf\xe9.txt"},              // not UTF-8 at all
        {65001, "caf\xe9.txt"},             // nor stored as UTF-8
        {65001, "\xed\xa0\x80.txt"},        // a surrogate
    };
    for (const Case& c : cases) {
        std::string stored = "untouched";
        EXPECT_FALSE(LocalToStored(c.codePage, c.local, stored)) << c.local << " -> " << stored;
    }
}

TEST(ConsoleMessages, CorePathsAreShownInLocalFormInEnglish)
{
    const char* home = getenv("HOME");
    std::string saved = home != nullptr ? home : "";
    setenv("HOME", "/home/u", 1);
    struct Case {
        Message message; // as the core reports it
        const char* shown;
    };
    const Case cases[] = {
        {{KindFatalError, IdCannotOpen, "\\home\\u\\setup\\a.mrv", 0},
         "mrvx: error: cannot open ~/setup/a.mrv\n"},
        {{KindFatalError, IdCannotOpen, "\\home\\user\\a.mrv", 0},
         "mrvx: error: cannot open /home/user/a.mrv\n"},
        {{KindInformation, IdNotAnArchive, "\\tmp\\x.mrv", 0},
         "mrvx: note: /tmp/x.mrv is not an archive\n"},
        // An entry's name stays as stored: relative, with backslashes.
        {{KindWarning, IdCrcError,
          "Donn\xc3\xa9"
          "es\\a\x1b.txt",
          0},
         "mrvx: warning: Donn\xc3\xa9"
         "es\\a\\x1b.txt: CRC error\n"},
        {{KindError, IdVolumePrompt, "\\tmp\\s-001.mrv", 3},
         "mrvx: error: This archive spans several volumes: provide volume 3 to go on. Next "
         "volume: /tmp/s-001.mrv\n"},
        {{KindError, kFinishedText, "whole\ntext", 0}, "mrvx: error: whole\\ntext\n"},
    };
    for (const Case& c : cases) {
        ProgressBar bar(false);
        ExtractOptions options;
        ConsoleUi ui(bar, options, false);
        testing::internal::CaptureStderr();
        if (c.message.stringId == IdVolumePrompt)
            ui.AskOkCancel(nullptr, c.message, IdQuestionTitle);
        else
            ui.ShowMessage(nullptr, c.message);
        fflush(stderr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
    }
    setenv("HOME", saved.c_str(), 1);
}

TEST(ConsoleText, Utf8C1ControlsAreEscaped)
{
    EXPECT_EQ(ConsoleText("\xc3\xa9t\xc3\xa9\xc2\x9b\x1b.txt"),
              "\xc3\xa9t\xc3\xa9\\xc2\\x9b\\x1b.txt");
    EXPECT_EQ(ConsoleText("caf\xe9\x9b.txt"), "caf\xc3\xa9\\x9b.txt");
}
#endif

TEST(CodePage, NamesOnTheCommandLine)
{
    struct Case {
        const char* text;
        bool taken;
        unsigned codePage;
    };
    const Case cases[] = {
        {"utf-8", true, 65001}, {"UTF-8", true, 65001}, {"utf8", true, 65001},
        {"65001", true, 65001}, {"1251", true, 1251},   {"65535", true, 65535},
        {"0", false, 0},        {"65536", false, 0},    {"", false, 0},
        {"utf-16", false, 0},   {"12a", false, 0},      {"-1251", false, 0},
        {" 1251", false, 0},
    };
    for (const Case& c : cases) {
        unsigned codePage = 4242;
        EXPECT_EQ(ParseCodePageName(c.text, codePage), c.taken) << c.text;
        EXPECT_EQ(codePage, c.taken ? c.codePage : 4242u) << c.text;
    }
}

// The arguments of a format in order: 's' for text, 'i' for a number.
std::string Arguments(const char* format)
{
    std::string kinds;
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] != '\0') {
            if (p[1] == 's')
                kinds += 's';
            else if (p[1] == 'i' || p[1] == 'd')
                kinds += 'i';
            ++p;
        }
    }
    return kinds;
}

TEST(EnglishMessages, EveryStringIdHasAWordingWithTheSameArguments)
{
    struct Entry {
        int id;
        const char* french;
    };
#define MRV_ENTRY(symbol, id, where, french, english) {id, french},
    const Entry table[] = {MRV_STRING_TABLE(MRV_ENTRY)};
#undef MRV_ENTRY
    for (const Entry& entry : table) {
        const char* english = EnglishFormat(entry.id);
        ASSERT_NE(english, nullptr) << entry.id;
        EXPECT_EQ(Arguments(english), Arguments(entry.french)) << entry.id << ": " << english;
        // No French left behind: the wordings are plain ASCII.
        for (const char* p = english; *p != '\0'; ++p)
            EXPECT_LT(static_cast<unsigned char>(*p), 0x80u) << entry.id;
    }
    EXPECT_EQ(EnglishMessage(83, "[s-001.mrv]", 2, " / "),
              "This archive spans several volumes: provide volume 2 to go on. / Next volume: "
              "[s-001.mrv]");
    EXPECT_EQ(EnglishMessage(9999, "x", 0, " "), "");
}

TEST(ExcludePattern, StarCrossesSeparatorsQuestionMarkDoesNot)
{
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    };
    const Case cases[] = {
        {"*.html", "doc\\a\\Index.html", true},
        {"*.html", "doc\\a\\Index.htm", false},
        {"doc\\a\\*", "doc\\a\\x\\y.txt", true},
        {"doc/a/*", "doc\\a\\x.txt", true}, // either separator in a pattern
        {"doc\\a\\*", "doc\\a", false},     // the folder itself stays
        {"doc?a", "doc\\a", false},
        {"d?c", "doc", true},
        {"doc", "doc\\a", false}, // the whole path, not its start
        {"*", "", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
#ifdef _WIN32
        {"INDEX.*", "index.html", true},
#else
        {"INDEX.*", "index.html", false},
        {"?", "\xe8\xa1\xa8", true}, // one UTF-8 character, however many bytes
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

SourceItem Item(const std::string& stored, bool directory = false)
{
    SourceItem item;
    item.storedName = stored;
    item.localName = stored;
    item.isDirectory = directory;
    return item;
}

TEST(NameCollisions, CaseAndEqualBytesCollideOncePerFolder)
{
    std::vector<SourceItem> items = {
        Item("FAQ.html"),
        Item("Index.html"),
        Item("doc", true),
        Item("doc\\a.txt"),
        Item("faq.html"),
        Item("index.html"),
        Item("DOC", true),
        Item("DOC\\a.txt"),
        Item("DOC\\b.txt"),
        Item("Doc", true),
        Item("Doc\\A.TXT"),
        // CP932: 0x83 0x41 and 0x83 0x61 are two katakana, not "A" and "a".
        Item("\x83\x41.txt"),
        Item("\x83\x61.txt"),
        Item("plain.txt"),
    };
    items.back().localName = "plain-local.txt";
    SourceItem twin = Item("plain.txt");
    twin.localName = "other-local.txt"; // two local names, one stored name
    items.push_back(twin);

    std::vector<NameCollision> found = FindNameCollisions(items, 932);
    std::vector<std::string> pairs;
    for (const NameCollision& c : found)
        pairs.push_back(c.first->storedName + "|" + c.second->storedName +
                        (c.sameBytes ? "|same" : "|case"));
    std::vector<std::string> expected = {"FAQ.html|faq.html|case", "Index.html|index.html|case",
                                         "doc|DOC|case", "doc|Doc|case",
                                         "plain.txt|plain.txt|same"};
    EXPECT_EQ(pairs, expected);
}

} // namespace
