// The names of further volumes, and the scrambling key and its inverse.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "archive/archive_reader.h"
#include "archive/scramble.h"
#include "archive/volume_name.h"

namespace {

std::string Next(const std::string& path)
{
    char buffer[kPathSize] = {};
    strncpy(buffer, path.c_str(), sizeof buffer - 1);
    if (!NextVolumeName(buffer, sizeof buffer))
        return "<failed>";
    return buffer;
}

TEST(NextVolumeName, FollowsTheNamingRule)
{
    struct Case {
        const char* from;
        const char* to;
    } cases[] = {
        {"C:\\Setup\\archive.exe", "C:\\Setup\\archive-000.mrv"},
        {"C:\\Setup\\archive-000.mrv", "C:\\Setup\\archive-001.mrv"},
        {"C:\\Setup\\archive-009.mrv", "C:\\Setup\\archive-010.mrv"},
        {"C:\\Setup\\archive-099.mrv", "C:\\Setup\\archive-100.mrv"},
        {"C:\\Setup\\archive-998.mrv", "C:\\Setup\\archive-999.mrv"},
        // Only the last extension goes.
        {"C:\\Data\\set.up.exe", "C:\\Data\\set.up-000.mrv"},
        // A dot before a space or in a folder is no extension.
        {"C:\\Data\\v1.0 final", "C:\\Data\\v1.0 final-000.mrv"},
        {"C:\\my.dir\\setup", "C:\\my.dir\\setup-000.mrv"},
        // A dash in a folder name is not the counter's and cuts nothing.
        {"C:\\my-dir\\setup.exe", "C:\\my-dir\\setup-000.mrv"},
        {"C:\\my-dir\\setup-000.mrv", "C:\\my-dir\\setup-001.mrv"},
        {"C:\\dir-123\\setup.exe", "C:\\dir-123\\setup-000.mrv"},
        {"D:setup-004.mrv", "D:setup-005.mrv"},
        // A dash in the file name that is no counter stays part of the name.
        {"C:\\Setup\\my-setup.exe", "C:\\Setup\\my-setup-000.mrv"},
        {"C:\\Setup\\disk-12.exe", "C:\\Setup\\disk-12-000.mrv"},
        {"C:\\Setup\\disk-12a.exe", "C:\\Setup\\disk-12a-000.mrv"},
        {"C:\\Setup\\disk-.exe", "C:\\Setup\\disk--000.mrv"},
        // Past -999 the counter grows a digit.
        {"C:\\Setup\\archive-999.mrv", "C:\\Setup\\archive-1000.mrv"},
        {"C:\\Setup\\archive-1000.mrv", "C:\\Setup\\archive-1001.mrv"},
        {"C:\\Setup\\archive-9999.mrv", "C:\\Setup\\archive-10000.mrv"},
        {"archive", "archive-000.mrv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.to, Next(c.from)) << c.from;
}

TEST(NextVolumeName, CountsOnFromTheFirstVolume)
{
    char path[kPathSize] = "C:\\Setup\\archive.exe";
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(NextVolumeName(path, sizeof path));
    EXPECT_STREQ("C:\\Setup\\archive-010.mrv", path);
}

TEST(NextVolumeName, RefusesANameThatDoesNotFitAndLeavesThePath)
{
    // 250 characters: the new name has 254, one too many for a buffer of
    // 254 bytes and just right for one of 255.
    std::string path = "C:\\" + std::string(243, 'a') + ".exe";
    ASSERT_EQ(250u, path.size());
    char buffer[kPathSize] = {};
    strcpy(buffer, path.c_str());
    EXPECT_FALSE(NextVolumeName(buffer, 254));
    EXPECT_EQ(path, buffer);
    EXPECT_TRUE(NextVolumeName(buffer, 255));
    EXPECT_EQ(254u, strlen(buffer));

    char tooLong[kPathSize] = {};
    memset(tooLong, 'b', kPathSize - 1);
    EXPECT_FALSE(NextVolumeName(tooLong, sizeof tooLong));
    EXPECT_EQ(size_t(kPathSize - 1), strlen(tooLong));
}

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

TEST(ScrambleKey, ReaderDerivesItFromItsPassword)
{
    ArchiveReader reader("unused.mrv", nullptr);
    strcpy(reader.password, "ABCDEFGHIJ");
    memset(reader.scrambleKey, 0xEE, sizeof reader.scrambleKey);
    reader.DeriveScrambleKey();
    const uint8_t expected[8] = {0x8a, 0x00, 0x0d, 0x22, 0x54, 0xc8, 0xd1, 0x24};
    EXPECT_EQ(0, memcmp(expected, reader.scrambleKey, 8));

    reader.password[0] = '\0';
    reader.DeriveScrambleKey();
    const uint8_t zeros[8] = {};
    EXPECT_EQ(0, memcmp(zeros, reader.scrambleKey, 8));
}

TEST(Unscramble, RotatesThenXorsByPosition)
{
    ArchiveReader reader("unused.mrv", nullptr);
    strcpy(reader.password, "ABCDEFGH");
    reader.DeriveScrambleKey();
    uint8_t chunk[5] = {0x10, 0x81, 0xff, 0x00, 0x5a};
    reader.Unscramble(chunk, sizeof chunk);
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

} // namespace
