// The scrambling key and the byte transform, both ways.
// Faults caught: a key derived with a plain rotation where the archiver's
// shifts clear the byte; a zero inside the password read past; a writer's
// scrambling that the reader's rule does not undo, in one go or in pieces
// at any position; a reader that does not read with the password it was
// opened with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/archive_reader.h"
#include "archive/scramble.h"
#include "tests/archive/extraction_fixture.h"

namespace {

std::string KeyOf(const char* password)
{
    uint8_t key[kScrambleKeySize];
    DeriveKeyFromPassword(password, kPasswordSize, key);
    std::string hex;
    char digits[3];
    for (uint8_t b : key) {
        snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}

TEST(ScrambleKey, IsDerivedFromThePassword)
{
    struct Case {
        const char* password;
        const char* key;
    } cases[] = {
        {"", "0000000000000000"},
        {"a", "6100000000000000"},
        // Positions 0 to 7 rotate by their position.
        {"ABCDEFGH", "41840d2254c8d124"},
        // Position 8 adds without rotating: 0x41 + 0x49.
        {"ABCDEFGHI", "8a840d2254c8d124"},
        // Position 9 clears key byte 1.
        {"ABCDEFGHIJ", "8a000d2254c8d124"},
        // Positions 24 to 31 clear every byte; 32 starts afresh, unrotated.
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "7800000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, KeyOf(c.password)) << c.password;
}

TEST(ScrambleKey, TenthCharacterDoesNotMatter)
{
    EXPECT_EQ(KeyOf("passwordAx"), KeyOf("passwordAy"));
    EXPECT_NE(KeyOf("passwordxA"), KeyOf("passwordyA"));
}

TEST(ScrambleKey, ValuesOfKnownPasswords)
{
    uint8_t key[kScrambleKeySize];
    memset(key, 0xEE, sizeof key);
    DeriveKeyFromPassword("ABCDEFGHIJ", kPasswordSize, key);
    const uint8_t expected[8] = {0x8a, 0x00, 0x0d, 0x22, 0x54, 0xc8, 0xd1, 0x24};
    EXPECT_EQ(0, memcmp(expected, key, 8));

    DeriveKeyFromPassword("", kPasswordSize, key);
    const uint8_t zeros[8] = {};
    EXPECT_EQ(0, memcmp(zeros, key, 8));
}

// The reader unscrambles with the key of the password it was opened with:
// the writer's data comes back only with the writer's password.
TEST(ScrambleKey, ReaderReadsWithThePasswordItIsOpenedWith)
{
    struct Sink final : EntrySink {
        Bytes data;
        bool Take(const uint8_t* bytes, uint32_t count) override
        {
            data.insert(data.end(), bytes, bytes + count);
            return true;
        }
        bool StopRequested() override { return false; }
    };
    struct Case {
        const char* written;
        const char* read;
        bool good;
    } cases[] = {
        {"ABCDEFGHIJ", "ABCDEFGHIJ", true},
        {"", "", true},
        {"ABCDEFGHIJ", "", false},
        {"", "ABCDEFGHIJ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " / " + c.read);
        Extraction run;
        ArchiveWriter writer;
        WriterEntry entry = StoredEntry("s.bin", Pattern(1000, 7));
        entry.scramble = true;
        entry.password = c.written;
        writer.Add(entry);
        ASSERT_TRUE(run.Write(writer));
        Reporter reporter(&run.ui);
        ArchiveReader reader(run.archive.c_str(), nullptr, reporter, c.read);
        ASSERT_TRUE(reader.IsOpen());
        ASSERT_EQ(reader.NextEntry(), EntryFound);
        Sink sink;
        EXPECT_TRUE(reader.ReadData(&sink));
        EXPECT_EQ(reader.CrcMatches(), c.good);
        EXPECT_TRUE(reader.DataScrambled());
        EXPECT_EQ(sink.data == Pattern(1000, 7), c.good);
        EXPECT_TRUE(run.ui.messages.empty());
    }
}

TEST(Unscramble, RotatesThenXorsByPosition)
{
    uint8_t key[kScrambleKeySize];
    DeriveKeyFromPassword("ABCDEFGH", kPasswordSize, key);
    uint8_t chunk[5] = {0x10, 0x81, 0xff, 0x00, 0x5a};
    UnscrambleChunk(key, chunk, sizeof chunk);
    const uint8_t expected[5] = {0x51, 0x87, 0xf2, 0x22, 0xf1};
    EXPECT_EQ(0, memcmp(expected, chunk, sizeof chunk));
}

TEST(Unscramble, UndoesScrambleChunkFedPieceByPiece)
{
    uint8_t key[kScrambleKeySize];
    DeriveKeyFromPassword("open sesame", 256, key);
    uint8_t data[100];
    for (int i = 0; i < 100; ++i)
        data[i] = static_cast<uint8_t>(i * 37 + 11);
    uint8_t whole[100];
    memcpy(whole, data, sizeof data);
    ScrambleChunk(key, whole, sizeof whole, 0);
    // A writer that streams scrambles at odd positions; the result must be
    // the same as in one go.
    uint8_t pieces[100];
    memcpy(pieces, data, sizeof data);
    ScrambleChunk(key, pieces, 13, 0);
    ScrambleChunk(key, pieces + 13, 50, 13);
    ScrambleChunk(key, pieces + 63, 37, 63);
    EXPECT_EQ(0, memcmp(whole, pieces, sizeof whole));
    EXPECT_NE(0, memcmp(whole, data, sizeof whole));

    UnscrambleChunk(key, whole, sizeof whole);
    EXPECT_EQ(0, memcmp(whole, data, sizeof whole));
}

struct Key {
    uint8_t bytes[kScrambleKeySize];
};

// The key as the packer derives it, from a password of known length.
Key KeyOfText(const std::string& password)
{
    Key key;
    DeriveKeyFromPassword(password.c_str(), static_cast<uint32_t>(password.size()), key.bytes);
    return key;
}

// Moved from the packer's tests: the packer now scrambles with the core's
// functions.
TEST(Scramble, KeyFollowsTheReadersDerivation)
{
    // Position 9 clears key byte 1 whatever the character there.
    Key a = KeyOfText("abcdefghiX");
    Key b = KeyOfText("abcdefghiY");
    EXPECT_EQ(0, memcmp(a.bytes, b.bytes, 8));
    EXPECT_EQ(a.bytes[1], 0);
    // Position 8 adds its character to key byte 0 without rotating it.
    Key nine = KeyOfText("A\x01\x01\x01\x01\x01\x01\x01\x05");
    EXPECT_EQ(nine.bytes[0], static_cast<uint8_t>('A' + 5));
    // Position 3 rotates by three bits.
    Key four = KeyOfText(std::string("\0\0\0\x21", 4));
    EXPECT_EQ(0, four.bytes[3]); // a zero byte ends the password, as in the reader
    Key three = KeyOfText("\x01\x01\x01\x21");
    EXPECT_EQ(three.bytes[3], static_cast<uint8_t>((0x21 << 3) | (0x21 >> 5)));
    Key empty = KeyOfText("");
    for (uint8_t byte : empty.bytes)
        EXPECT_EQ(byte, 0);
}

// The reader's rule, written out from the format's description: rotate left
// by i mod 8, then XOR with key byte i mod 8.
uint8_t Unscrambled(const Key& key, uint64_t position, uint8_t byte)
{
    unsigned r = static_cast<unsigned>(position % 8);
    uint8_t rotated = r == 0 ? byte : static_cast<uint8_t>((byte << r) | (byte >> (8 - r)));
    return static_cast<uint8_t>(rotated ^ key.bytes[r]);
}

TEST(Scramble, ReaderRuleRestoresTheDataAtAnyStartPosition)
{
    Key key = KeyOfText("secret password");
    for (uint64_t start : {0ull, 3ull, 32765ull}) {
        SCOPED_TRACE(start);
        uint8_t data[21];
        for (size_t i = 0; i < sizeof data; ++i)
            data[i] = static_cast<uint8_t>(i * 37 + 11);
        uint8_t scrambled[sizeof data];
        memcpy(scrambled, data, sizeof data);
        ScrambleChunk(key.bytes, scrambled, sizeof scrambled, start);
        EXPECT_NE(0, memcmp(scrambled, data, sizeof data));
        for (size_t i = 0; i < sizeof data; ++i)
            EXPECT_EQ(Unscrambled(key, start + i, scrambled[i]), data[i]) << i;
    }
}

} // namespace
