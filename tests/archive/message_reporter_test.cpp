// Faults caught: a kind shown with the wrong title, or a kind outside 1..4
// shown at all; a disabled reporter still showing a box; a finished text or a
// reader message formatted a second time (a "%" in a file name read as a
// conversion); a long text written past its buffer instead of being cut.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "archive/archive_reader.h"
#include "tests/support/recording_ui.h"
#include "report/message_reporter.h"

namespace {

const WindowHandle kOwner = reinterpret_cast<WindowHandle>(0x77);

TEST(ReportMessage, KindPicksTheTitleAndOtherKindsShowNothing)
{
    struct Case {
        int kind;
        const char* title; // null: no box
    } cases[] = {
        {1, "Error"}, {2, "Warning"}, {3, "Fatal Error"}, {4, "Information"},
        {0, nullptr}, {5, nullptr}, {-1, nullptr},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        int result = ReportMessage(kOwner, 1, c.kind, 223, "C:\\dossier");
        if (c.title == nullptr) {
            EXPECT_TRUE(ui.messages.empty()) << c.kind;
            EXPECT_EQ(result, 0);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << c.kind;
        EXPECT_EQ(ui.messages[0].title, c.title);
        EXPECT_EQ(ui.messages[0].kind, c.kind);
        EXPECT_EQ(ui.messages[0].owner, kOwner);
        EXPECT_EQ(ui.messages[0].text, "Impossible de cr\351er le r\351pertoire C:\\dossier");
        EXPECT_EQ(result, 1);
    }
}

TEST(ReportMessage, DisabledShowsNothingWhateverTheKind)
{
    RecordingUi ui;
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(ReportMessage(kOwner, 0, kind, 206, ""), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ReportMessage, FinishedTextIsTakenVerbatimAndNullOwnerStillShows)
{
    RecordingUi ui;
    ReportMessage(nullptr, 1, 1, -1, "100% %s %d %n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "100% %s %d %n");
    EXPECT_EQ(ui.messages[0].owner, nullptr);
}

TEST(ReportMessage, UnknownStringGivesAnEmptyMessageInItsBox)
{
    RecordingUi ui;
    ReportMessage(kOwner, 1, 2, 9999, "ignored");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "");
    EXPECT_EQ(ui.messages[0].title, "Warning");
}

TEST(ReportMessage, LongTextsAreCutAtTheBuffers)
{
    RecordingUi ui;
    std::string longText(3000, 'x');
    ReportMessage(kOwner, 1, 1, -1, longText.c_str());
    ReportMessage(kOwner, 1, 1, 205, longText.c_str());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, std::string(511, 'x'));
    EXPECT_EQ(ui.messages[1].text, "Impossible d'ouvrir " + std::string(511 - 20, 'x'));
}

TEST(ReportReaderMessage, ComposesOnceKeepsTheTextAndUsesTheReadersOwner)
{
    RecordingUi ui;
    ArchiveReader* reader = new (std::nothrow) ArchiveReader("a.exe", kOwner);
    ASSERT_NE(reader, nullptr);
    reader->ReportReaderMessage(2, 208, "50%s.txt");
    reader->ReportReaderMessage(4, -1, "%d%%");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "50%s.txt Erreur CRC !");
    EXPECT_EQ(ui.messages[0].owner, kOwner);
    EXPECT_EQ(ui.messages[1].text, "%d%%");
    EXPECT_STREQ(reader->messageBuffer, "%d%%");
    delete reader;
}

TEST(ReportReaderMessage, KeepsUpTo1023CharactersAndShowsUpTo511)
{
    RecordingUi ui;
    ArchiveReader* reader = new (std::nothrow) ArchiveReader("a.exe", kOwner);
    ASSERT_NE(reader, nullptr);
    std::string longText(5000, 'y');
    reader->ReportReaderMessage(1, -1, longText.c_str());
    EXPECT_EQ(std::string(reader->messageBuffer), std::string(1023, 'y'));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, std::string(511, 'y'));
    delete reader;
}

} // namespace
