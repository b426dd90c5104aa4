// Faults caught: the scan accepting a decoy signature in a program image or
// missing an appended archive; the version test applied to a plain archive at
// offset 0 (or not applied to an appended one); the 100,000-step limit not
// kept; header fields read from the wrong offsets; long names, lying extra
// fields and short blocks read out of bounds; comment line ends.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/records.h"
#include "tests/archive/extraction_fixture.h"

namespace {

const char kVersionNotice[] = "The version of header isn't supported by this version of MARVOK.\n"
                              "Please download a more recent version of MARVOK!!";

// A program image: code-like bytes with a main header signature followed by
// a large version value, the way the stub's own code holds one.
Bytes ProgramImage(size_t size)
{
    Bytes image = Pattern(size, 7);
    for (uint8_t& b : image) {
        if (b == 0x4D)
            b = 0x4C;
    }
    const uint8_t decoy[] = {0x4D, 0x56, 0x01, 0x02, 0x34, 0x12};
    memcpy(image.data() + size / 2, decoy, sizeof decoy);
    // A near miss, and an 'M' right before a real signature start.
    const uint8_t nearMiss[] = {0x4D, 0x56, 0x01, 0x03, 0x4D};
    memcpy(image.data() + size / 3, nearMiss, sizeof nearMiss);
    image[size - 1] = 0x4D;
    return image;
}

// Bytes in which the scan finds a candidate 'M' every `spacing` bytes.
Bytes ManyCandidates(size_t size, size_t spacing)
{
    Bytes bytes(size, 0x20);
    for (size_t i = 0; i < size; i += spacing)
        bytes[i] = 0x4D;
    return bytes;
}

void FillOneEntryArchive(ArchiveWriter& writer, uint16_t version)
{
    writer.mainHeader.version = version;
    writer.Add(StoredEntry("a.txt", TextBytes("hello")));
}

TEST(LocateArchive, DecoyRulesAndTheStepLimit)
{
    struct Case {
        const char* what;
        Bytes prefix;
        uint16_t version;
        bool found;
        std::vector<std::string> boxes; // with {archive} for the archive path
    } cases[] = {
        {"plain archive, version 1", {}, 1, true, {}},
        {"plain archive, version 0", {}, 0, true, {}},
        {"plain archive, version 2: found, then refused",
         {},
         2,
         false,
         {std::string("4|Information|") + kVersionNotice}},
        {"appended after a program with a decoy", ProgramImage(20000), 1, true, {}},
        {"appended, version 0", ProgramImage(3000), 0, true, {}},
        // The scan passes over it and runs into the end of the file.
        {"appended, version 2: not found at all", ProgramImage(3000), 2, false, {Box(1, 206, "")}},
        {"just under the step limit", ManyCandidates(95000, 50), 1, true, {}},
        {"beyond the step limit", ManyCandidates(101000, 50), 1, false, {Box(4, 226, "{archive}")}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        FillOneEntryArchive(writer, c.version);
        writer.prefix = c.prefix;
        int result = run.Run(writer);
        for (std::string& box : c.boxes) {
            size_t at = box.find("{archive}");
            if (at != std::string::npos)
                box.replace(at, 9, run.archive);
        }
        EXPECT_EQ(run.Boxes(), c.boxes);
        EXPECT_EQ(result, c.found ? 1 : 0);
        Bytes out;
        EXPECT_EQ(run.Extracted("a.txt", out), c.found);
        if (c.found) {
            EXPECT_EQ(out, TextBytes("hello"));
        }
    }
}

TEST(LocateArchive, FilesWithoutAnArchive)
{
    struct Case {
        const char* what;
        Bytes content;
        std::vector<std::string> boxes;
    } cases[] = {
        // An empty file is no archive and not worth a message.
        {"empty file", {}, {}},
        // The scan runs into the end of the file: the file object's read
        // error, and no "not an archive" after it.
        {"no signature", TextBytes("just some text"), {Box(1, 206, "")}},
        {"a signature cut short", Bytes{0x20, 0x4D, 0x56}, {Box(4, 226, "{archive}")}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ASSERT_TRUE(WriteWholeFile(run.archive, c.content));
        EXPECT_EQ(run.RunFile(), 0);
        for (std::string& box : c.boxes) {
            size_t at = box.find("{archive}");
            if (at != std::string::npos)
                box.replace(at, 9, run.archive);
        }
        EXPECT_EQ(run.Boxes(), c.boxes);
    }
}

TEST(LocateArchive, MissingFileIsReportedWithItsPath)
{
    Extraction run;
    EXPECT_EQ(run.RunFile(), 0);
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(3, 205, run.archive)}));
}

TEST(ParseExtraField, TakesUtTimesAndNeverReadsPastTheField)
{
    const uint64_t t1 = 0x0102030405060708ull, t2 = 0x1112131415161718ull,
                   t3 = 0x01C3E5B1A2B3C4D5ull;
    Bytes ut;
    AppendUtRecord(ut, t1, t2, t3);
    Bytes otherThenUt;
    AppendSubRecord(otherThenUt, 0x4B50, Bytes(10, 0xAA));
    AppendUtRecord(otherThenUt, t1, t2, t3);
    Bytes lying;
    AppendSubRecord(lying, 0x4B50, Bytes(4, 0));
    lying[2] = 200; // claims 200 data bytes
    AppendUtRecord(lying, t1, t2, t3);
    Bytes shortUt;
    AppendSubRecord(shortUt, 0x5455, Bytes(16, 0x11));
    Bytes longUt = ut;
    longUt[2] = 30;
    longUt.insert(longUt.end(), 6, 0);
    Bytes utCut(ut.begin(), ut.end() - 1); // its length field now lies by one

    struct Case {
        const char* what;
        Bytes field;
        bool found;
    } cases[] = {
        {"empty", {}, false},
        {"UT alone", ut, true},
        {"another tag, then UT", otherThenUt, true},
        {"a first sub-record claiming more than the field", lying, false},
        {"a UT of 16 bytes", shortUt, false},
        {"a UT longer than 24 bytes", longUt, true},
        {"a UT cut short by the field's end", utCut, false},
        {"three stray bytes", Bytes{0x55, 0x54, 0x18}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly the field's bytes on the heap, so a sanitizer sees any
        // read beyond them.
        uint8_t* field = c.field.empty() ? nullptr : new uint8_t[c.field.size()];
        if (field != nullptr)
            memcpy(field, c.field.data(), c.field.size());
        FileTime times[3] = {};
        bool found = ParseExtraField(field, static_cast<uint32_t>(c.field.size()), times);
        delete[] field;
        EXPECT_EQ(found, c.found);
        if (c.found) {
            EXPECT_EQ(times[0], t1);
            EXPECT_EQ(times[1], t2);
            EXPECT_EQ(times[2], t3);
        }
    }
}

TEST(ReadLocalHeader, NameLengthsAtTheLimit)
{
    Extraction run;
    std::string name259(255, 'n');
    name259 += ".txt";
    std::string name260 = "x" + name259;
    ArchiveWriter writer;
    writer.Add(StoredEntry(name260, TextBytes("never written")));
    writer.Add(StoredEntry(name259, TextBytes("kept")));
    Reporter reporter(&run.ui);
    ASSERT_TRUE(run.Write(writer));
    ArchiveReader reader(run.archive.c_str(), nullptr, reporter);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_EQ(reader.NextEntry(), EntryFound);
    EXPECT_STREQ(reader.Entry().name, "");
    EXPECT_TRUE(reader.Entry().nameTooLong);
    EXPECT_EQ(std::string(reader.Entry().longNameHead), name260.substr(0, 259));
    ASSERT_TRUE(reader.PassOverData());
    ASSERT_EQ(reader.NextEntry(), EntryFound);
    EXPECT_EQ(std::string(reader.Entry().name), name259);
    EXPECT_FALSE(reader.Entry().nameTooLong);
    EXPECT_EQ(reader.Entry().storedSize, 4u);
    // Stored bytes not passed over: "Mauvais Header".
    EXPECT_EQ(reader.NextEntry(), EntriesEnd);
    EXPECT_FALSE(reader.AtEndRecord());
    EXPECT_EQ(run.Boxes(), std::vector<std::string>({Box(1, 204, "")}));
}

TEST(ReadLocalHeader, FieldsComeFromTheirOffsets)
{
    Extraction run;
    ArchiveWriter writer;
    WriterEntry entry = StoredEntry("d\\f.bin", TextBytes("xy"), 0x303C7A4D);
    entry.codingParameters = 0xABCDE1F5;
    entry.entryFlags = 0x02;
    entry.attributes = 0x00012321;
    entry.useCrc = true;
    entry.crc = 0xDEADBEEF;
    entry.useUnpackedSize = true;
    entry.unpackedSize = 0x01020304;
    entry.method = 7;
    writer.Add(entry);
    ASSERT_TRUE(run.Write(writer));
    Reporter reporter(&run.ui);
    ArchiveReader reader(run.archive.c_str(), nullptr, reporter);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_EQ(reader.NextEntry(), EntryFound);
    const EntryInfo h = reader.Entry();
    EXPECT_EQ(h.codingParameters, 0xABCDE1F5u);
    FileTime stamp = 0;
    ASSERT_TRUE(StampToFileTime(0x303C7A4D, &stamp));
    EXPECT_EQ(h.writeTime, stamp);
    EXPECT_EQ(h.crc, 0xDEADBEEFu);
    EXPECT_EQ(h.storedSize, 2u);
    EXPECT_EQ(h.unpackedSize, 0x01020304u);
    EXPECT_EQ(h.method, 7);
    // Flag 0x02 means nothing to the reader.
    EXPECT_FALSE(h.scrambled);
    EXPECT_FALSE(h.continues);
    EXPECT_EQ(h.attributes, 0x00012321u);
    EXPECT_FALSE(h.directory);
    EXPECT_FALSE(h.nameTooLong);
    EXPECT_STREQ(h.name, "d\\f.bin");
}

TEST(ReadMainHeader, ShortAndLyingHeadersFailWithTheirMessage)
{
    ArchiveWriter base;
    base.mainHeader.comment = "comment";
    base.mainHeader.extraBlock = Bytes(40, 0xEE);
    base.Add(StoredEntry("a.txt", TextBytes("a")));
    Bytes good;
    ASSERT_TRUE(base.Build(good));

    struct Case {
        const char* what;
        size_t keep; // bytes of the archive kept
        std::vector<std::string> boxes;
    } cases[] = {
        {"main header cut after 20 bytes", 20, {Box(1, 206, "")}},
        {"extra block cut short", 33 + 20, {Box(1, 206, "")}},
        {"comment cut short", 33 + 40 + 3, {Box(1, 206, "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ASSERT_TRUE(WriteWholeFile(run.archive, Bytes(good.begin(), good.begin() + c.keep)));
        EXPECT_EQ(run.RunFile(), 0);
        EXPECT_EQ(run.Boxes(), c.boxes);
        Reporter reporter(&run.ui);
        ArchiveReader reader(run.archive.c_str(), nullptr, reporter);
        EXPECT_FALSE(reader.IsOpen());
    }
}

// The comment comes as stored, line ends and zero bytes included (the about
// box makes its own line ends), with a zero after it for the text readers.
TEST(ReadComment, ComesAsStoredBytes)
{
    struct Case {
        const char* what;
        std::string comment;
    } cases[] = {
        {"bare line feed", "a\nb"},
        {"CR LF", "a\r\nb"},
        {"line feed first", "\nab\n"},
        {"configuration", "@@T=Titre|X"},
        {"zero byte inside", std::string("ab\0cd", 5)},
        {"no comment", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        writer.mainHeader.comment = c.comment;
        ASSERT_TRUE(run.Write(writer));
        Reporter reporter(&run.ui);
        ArchiveReader* reader =
            new (std::nothrow) ArchiveReader(run.archive.c_str(), nullptr, reporter);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(reader->IsOpen());
        uint32_t length = 7;
        const char* comment = reader->Comment(&length);
        if (c.comment.empty()) {
            EXPECT_EQ(comment, nullptr);
            EXPECT_EQ(length, 0u);
        } else {
            ASSERT_NE(comment, nullptr);
            ASSERT_EQ(length, c.comment.size());
            EXPECT_EQ(std::string(comment, length), c.comment);
            EXPECT_EQ(comment[length], '\0');
        }
        delete reader;
        EXPECT_TRUE(run.ui.messages.empty());
    }
}

TEST(ReadComment, ComesFromAnAppendedArchiveToo)
{
    Extraction run;
    ArchiveWriter writer;
    writer.prefix = ProgramImage(5000);
    writer.mainHeader.comment = "@@auto";
    writer.mainHeader.version = 0;
    ASSERT_TRUE(run.Write(writer));
    Reporter reporter(&run.ui);
    ArchiveReader reader(run.archive.c_str(), nullptr, reporter);
    ASSERT_TRUE(reader.IsOpen());
    uint32_t length = 0;
    const char* comment = reader.Comment(&length);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(std::string(comment, length), "@@auto");
}

// The names' code page comes from the main header's "CP" record, read with
// the comment or by Open, in a plain archive and an appended one alike.
TEST(NamesCodePage, ComesFromTheMainHeadersRecord)
{
    struct Case {
        const char* what;
        uint16_t codePage; // 0: no record written
        Bytes extraAfter;
        bool appended;
        uint32_t expected;
    } cases[] = {
        {"no record", 0, {}, false, 0},
        {"UTF-8", 65001, {}, false, 65001},
        {"1251 in an appended archive, other records after it", 1251, Bytes(12, 0), true, 1251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ArchiveWriter writer;
        writer.mainHeader.codePage = c.codePage;
        writer.mainHeader.extraBlock = c.extraAfter;
        writer.mainHeader.comment = "@@about";
        if (c.appended)
            writer.prefix = ProgramImage(3000);
        writer.Add(StoredEntry("a.txt", TextBytes("a")));
        ASSERT_TRUE(run.Write(writer));
        Reporter reporter(&run.ui);
        ArchiveReader reader(run.archive.c_str(), nullptr, reporter);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(reader.NamesCodePage(), c.expected);
        uint32_t length = 0;
        const char* comment = reader.Comment(&length);
        ASSERT_NE(comment, nullptr);
        EXPECT_EQ(std::string(comment, length), "@@about");
        ASSERT_EQ(reader.NextEntry(), EntryFound);
        EXPECT_STREQ(reader.Entry().name, "a.txt");
        EXPECT_TRUE(run.ui.messages.empty());
    }
}

} // namespace
