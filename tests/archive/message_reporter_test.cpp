// Faults caught: a kind shown with the wrong title, or a kind outside 1..4
// shown or counted at all; a run without a user interface showing anything
// or losing its counts; a message counted under the wrong kind, or a refused
// name counted as a failure; a finished text or a name formatted a second
// time (a "%" in a file name read as a conversion); a long text written past
// its buffer instead of being cut; a reader's message in a box that its
// window does not own.
#include <gtest/gtest.h>

#include <string>

#include "report/string_ids.h"
#include "archive/archive_reader.h"
#include "report/message_reporter.h"
#include "tests/support/recording_ui.h"

namespace {

const WindowHandle kOwner = reinterpret_cast<WindowHandle>(0x77);

TEST(Reporter, KindPicksTheTitleAndOtherKindsShowNothing)
{
    struct Case {
        int kind;
        const char* title; // null: no box
    } cases[] = {
        {1, "Error"}, {2, "Warning"}, {3, "Fatal Error"}, {4, "Information"},
        {0, nullptr}, {5, nullptr},   {-1, nullptr},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        Reporter reporter(&ui);
        int result = reporter.Report(kOwner, c.kind, 223, "C:\\dossier");
        if (c.title == nullptr) {
            EXPECT_TRUE(ui.messages.empty()) << c.kind;
            EXPECT_EQ(result, 0);
            EXPECT_EQ(reporter.Failures(), 0u);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << c.kind;
        EXPECT_EQ(ui.messages[0].title, c.title);
        EXPECT_EQ(ui.messages[0].kind, c.kind);
        EXPECT_EQ(ui.messages[0].owner, kOwner);
        EXPECT_EQ(ui.messages[0].stringId, 223);
        EXPECT_EQ(ui.messages[0].argument, "C:\\dossier");
        EXPECT_EQ(ui.messages[0].text, "Impossible de cr\351er le r\351pertoire C:\\dossier");
        EXPECT_EQ(result, 1);
    }
}

// The counts a run's outcome and the program's exit code are made of.
TEST(Reporter, CountsEachKindAndTheRefusedNamesApart)
{
    struct Case {
        int kind;
        int id;
        ReportCounts expected; // errors, warnings, fatal errors, notices, refused names
        unsigned failures;
    } cases[] = {
        {KindError, 206, {1, 0, 0, 0, 0}, 1},      {KindWarning, 208, {0, 1, 0, 0, 0}, 1},
        {KindFatalError, 221, {0, 0, 1, 0, 0}, 1}, {KindInformation, 226, {0, 0, 0, 1, 0}, 1},
        {KindWarning, 228, {0, 0, 0, 0, 1}, 0},    {KindWarning, 230, {0, 0, 0, 0, 1}, 0},
        {KindWarning, 231, {0, 1, 0, 0, 0}, 1},    {5, 206, {0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.id));
        // Shown or not, a message is counted.
        RecordingUi ui;
        Reporter shown(&ui);
        Reporter unshown(nullptr);
        for (Reporter* reporter : {&shown, &unshown}) {
            reporter->Report(kOwner, c.kind, c.id, "x");
            const ReportCounts& got = reporter->Counts();
            EXPECT_EQ(got.errors, c.expected.errors);
            EXPECT_EQ(got.warnings, c.expected.warnings);
            EXPECT_EQ(got.fatalErrors, c.expected.fatalErrors);
            EXPECT_EQ(got.notices, c.expected.notices);
            EXPECT_EQ(got.refusedNames, c.expected.refusedNames);
            EXPECT_EQ(reporter->Failures(), c.failures);
        }
    }
}

TEST(Reporter, WithoutAnInterfaceShowsNothingAndAnswersNo)
{
    Reporter reporter(nullptr);
    for (int kind = 0; kind <= 5; ++kind)
        EXPECT_EQ(reporter.Report(kOwner, kind, 206, ""), 0);
    EXPECT_EQ(reporter.Failures(), 4u);
    EXPECT_FALSE(reporter.AskYesNo(kOwner, 84, IdBoxTitle));
    EXPECT_FALSE(reporter.AskOkCancel(kOwner, 83, "a.mrv", 1, IdQuestionTitle));
    EXPECT_EQ(reporter.AskReplace(kOwner, "a.txt"), ReplaceNo);
}

TEST(Reporter, FinishedTextIsTakenVerbatimAndNullOwnerStillShows)
{
    RecordingUi ui;
    Reporter reporter(&ui);
    reporter.Report(nullptr, 1, -1, "100% %s %d %n");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "100% %s %d %n");
    EXPECT_EQ(ui.messages[0].owner, nullptr);
}

TEST(Reporter, UnknownStringGivesAnEmptyMessageInItsBox)
{
    RecordingUi ui;
    Reporter reporter(&ui);
    reporter.Report(kOwner, 2, 9999, "ignored");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "");
    EXPECT_EQ(ui.messages[0].title, "Warning");
}

TEST(Reporter, LongTextsAreCutAtTheBuffers)
{
    RecordingUi ui;
    Reporter reporter(&ui);
    std::string longText(3000, 'x');
    reporter.Report(kOwner, 1, -1, longText.c_str());
    reporter.Report(kOwner, 1, 205, longText.c_str());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, std::string(511, 'x'));
    EXPECT_EQ(ui.messages[1].text, "Impossible d'ouvrir " + std::string(511 - 20, 'x'));
}

// The reader's messages: in boxes its window owns, with a name that holds
// conversions put in once and shown as it is.
TEST(Reporter, ReaderMessageIsOwnedByItsWindowAndFormattedOnce)
{
    RecordingUi ui;
    Reporter reporter(&ui);
    const char* missing = "no-such-folder\\50%s %d.exe";
    ArchiveReader reader(missing, kOwner, reporter);
    EXPECT_FALSE(reader.IsOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].owner, kOwner);
    EXPECT_EQ(ui.messages[0].text, std::string("Impossible d'ouvrir ") + missing);
    EXPECT_EQ(reporter.Counts().fatalErrors, 1u);
}

} // namespace
