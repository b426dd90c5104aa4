// Faults caught: a read past the end not reported (or reported once per byte
// of a 32-bit value), its error flag not set; a second open replacing the
// open stream; Length moving the position; a huge forward skip taken as a
// move backwards.
#include <gtest/gtest.h>

#include "archive/buffered_file.h"
#include "tests/archive/extraction_fixture.h"

namespace {

// Kind 1 maps to the title "Error" in Box, and message 206 is built with an empty argument; the
// tests below expect this exact box for every read past the end.
const std::string kReadError = Box(1, 206, "");

TEST(BufferedFile, ReadByteAtTheEndReportsEachTimeAndSetsTheFlag)
{
    Extraction run;
    Reporter reporter(&run.ui);
    ASSERT_TRUE(WriteWholeFile(run.archive, TextBytes("A")));
    BufferedFile file(1, reporter);
    ASSERT_TRUE(file.Open(run.archive.c_str(), "rb"));
    // The file holds one byte, so the second ReadByte is the first read past the end. Each such
    // read returns 0xFF, sets errorFlag and raises its own box, which is why two boxes are
    // expected.
    EXPECT_EQ(file.ReadByte(), 'A');
    EXPECT_EQ(file.errorFlag, 0);
    EXPECT_EQ(file.ReadByte(), 0xFF);
    EXPECT_EQ(file.errorFlag, 1);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.ReadByte(), 0xFF);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({kReadError, kReadError}));
    EXPECT_TRUE(file.Close());
}

TEST(BufferedFile, ReadU32IsLittleEndianAndReportsAShortValueOnce)
{
    Extraction run;
    Reporter reporter(&run.ui);
    ASSERT_TRUE(WriteWholeFile(run.archive, Bytes{0x4D, 0x56, 0x03, 0x04, 0x11}));
    BufferedFile file(1, reporter);
    ASSERT_TRUE(file.Open(run.archive.c_str(), "rb"));
    // Bytes 4D 56 03 04 read little-endian give 0x0403564D.
    EXPECT_EQ(file.ReadU32(), 0x0403564Du);
    EXPECT_TRUE(run.ui.messages.empty());
    // Only 0x11 is left. The three missing bytes each read as 0xFF, giving 0xFFFFFF11, yet only
    // one box may appear rather than one per missing byte.
    EXPECT_EQ(file.ReadU32(), 0xFFFFFF11u);
    EXPECT_EQ(file.errorFlag, 1);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({kReadError}));
    file.Close();
}

TEST(BufferedFile, SecondOpenFailsAndTheFirstStreamStaysUsable)
{
    Extraction run;
    Reporter reporter(&run.ui);
    ASSERT_TRUE(WriteWholeFile(run.archive, TextBytes("xyz")));
    std::string other = run.folder.Path("other");
    ASSERT_TRUE(WriteWholeFile(other, TextBytes("123")));
    BufferedFile file(1, reporter);
    ASSERT_TRUE(file.Open(run.archive.c_str(), "rb"));
    // While a stream is open, both Open and OpenForWrite must fail. The untouched contents of
    // "other" checked below show that OpenForWrite neither replaced the stream nor truncated the
    // file.
    EXPECT_FALSE(file.Open(other.c_str(), "rb"));
    EXPECT_FALSE(file.OpenForWrite(other.c_str()));
    EXPECT_EQ(file.ReadByte(), 'x');
    file.Close();
    Bytes untouched;
    ASSERT_TRUE(ReadWholeFile(other, untouched));
    EXPECT_EQ(untouched, TextBytes("123"));
}

TEST(BufferedFile, LengthKeepsThePositionAndCloseWithoutOpenSucceeds)
{
    Extraction run;
    Reporter reporter(&run.ui);
    BufferedFile never(1, reporter);
    EXPECT_TRUE(never.Close());

    ASSERT_TRUE(WriteWholeFile(run.archive, Bytes()));
    BufferedFile empty(1, reporter);
    ASSERT_TRUE(empty.Open(run.archive.c_str(), "rb"));
    EXPECT_EQ(empty.Length(), 0u);
    empty.Close();

    ASSERT_TRUE(WriteWholeFile(run.archive, TextBytes("abcdef")));
    BufferedFile file(1, reporter);
    ASSERT_TRUE(file.Open(run.archive.c_str(), "rb"));
    EXPECT_EQ(file.ReadByte(), 'a');
    EXPECT_EQ(file.ReadByte(), 'b');
    // After two reads, Length must report the size without moving the position, so the next read
    // still yields 'c'.
    EXPECT_EQ(file.Length(), 6u);
    EXPECT_EQ(file.ReadByte(), 'c');
    file.Close();
    EXPECT_TRUE(run.ui.messages.empty());
}

TEST(BufferedFile, SkipOfMoreThan2GiBNeverMovesBackwards)
{
    Extraction run;
    Reporter reporter(&run.ui);
    ASSERT_TRUE(WriteWholeFile(run.archive, TextBytes("abcdef")));
    BufferedFile file(1, reporter);
    ASSERT_TRUE(file.Open(run.archive.c_str(), "rb"));
    EXPECT_EQ(file.ReadByte(), 'a');
    // As a signed 32-bit offset this count would be -16.
    file.Skip(0xFFFFFFF0u);
    uint8_t byte = file.ReadByte();
    EXPECT_EQ(byte, 0xFF);
    EXPECT_NE(file.errorFlag, 0);
    file.Close();
}

} // namespace
