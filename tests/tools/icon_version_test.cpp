// The pieces mrvpack builds a program's icon and version information from.
// Faults caught: an .ico directory or image read past the end of the file, a
// file with no image or a cursor taken for an icon, images larger than 256
// pixels let through (or PNG images refused), group entries with the wrong
// sizes, depths or ids; version keys misspelt or given twice accepted, a
// missing '=' taken as a key, dotted versions split into the wrong halves,
// a VS_VERSIONINFO whose lengths or 32-bit padding the version API would
// walk wrongly.
#include <gtest/gtest.h>

#include <map>

#include "tools/mrvpack/byte_fields.h"
#include "tools/mrvpack/icon_file.h"
#include "tools/mrvpack/version_info.h"

namespace {

// A bitmap image as an .ico holds it: the header (height counting the mask
// rows too), 32-bit pixels, then the 1-bit mask.
Bytes BitmapImage(uint32_t side, uint8_t shade)
{
    // The 40-byte header holds, in order: its own size at 0, the width at 4, the height at 8, the
    // plane count at 12 and the depth at 14. The height is side * 2 because an .ico bitmap counts
    // the mask rows in its height, so a 32-pixel image says 64.
    Bytes data(40, 0);
    Set32(data, 0, 40);
    Set32(data, 4, side);
    Set32(data, 8, side * 2);
    Set16(data, 12, 1);
    Set16(data, 14, 32);
    // The colour part is side * side four-byte pixels, all set to shade. For side 32 this adds
    // 4096 bytes after the header.
    data.resize(40 + side * side * 4, shade);
    // Each mask row is 1 bit per pixel, padded to whole 32-bit words, so it takes (side + 31) / 32
    // * 4 bytes. That is 4 bytes per row for side 32 and 64 for side 512; the whole mask is zero.
    data.resize(data.size() + side * ((side + 31) / 32 * 4), 0);
    return data;
}

// The start of a PNG file: the signature and an IHDR chunk.
Bytes PngImage(uint32_t side)
{
    Bytes data = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Width, then height, each written most significant byte first (shift 24 down to 0). A side of
    // 300 is written as 0, 0, 1, 44.
    for (uint32_t value : {side, side}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(static_cast<uint8_t>(value >> shift));
    }
    data.insert(data.end(), {8, 6, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD});
    return data;
}

// Input for one directory entry and its image. width and height go into one-byte fields, so 0 is
// how the format writes 256 or more. bitCount fills the entry's depth field, and data is appended
// after the directory.
struct FileImage {
    uint8_t width, height;
    uint16_t bitCount;
    Bytes data;
};

// Lays out an .ico: a 6-byte header (reserved 0, type 1, count), then one 16-byte entry per image,
// then the images in the same order. The first image starts at 6 + 16 * count, and each later
// offset adds the previous image's size.
Bytes IconFile(const std::vector<FileImage>& images)
{
    Bytes file;
    PutU16(file, 0);
    PutU16(file, 1);
    PutU16(file, static_cast<uint16_t>(images.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const FileImage& image : images) {
        // Width, height, colour count and a reserved byte come first. Then come the plane count 1,
        // the depth, the image's byte size and its offset.
        file.insert(file.end(), {image.width, image.height, 0, 0});
        PutU16(file, 1);
        PutU16(file, image.bitCount);
        PutU32(file, static_cast<uint32_t>(image.data.size()));
        PutU32(file, offset);
        offset += static_cast<uint32_t>(image.data.size());
    }
    for (const FileImage& image : images)
        file.insert(file.end(), image.data.begin(), image.data.end());
    return file;
}

TEST(IconFile, TwoImagesMakeAGroupOfTwo)
{
    const Bytes bitmap = BitmapImage(32, 0x40);
    const Bytes png = PngImage(256);
    // The PNG's directory entry leaves its depth 0, as some editors do.
    const Bytes file = IconFile({{32, 32, 32, bitmap}, {0, 0, 0, png}});
    std::vector<IconImage> images;
    std::string error;
    ASSERT_TRUE(ReadIconFile(file, images, error)) << error;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].data, bitmap);
    EXPECT_EQ(images[1].data, png);

    // The ids 7 and 9 become the entries' resource ids, in the order the images were read.
    const Bytes group = BuildIconGroup(images, {7, 9});
    // Each group entry is 14 bytes: it keeps the first 12 bytes of the 16-byte .ico entry and
    // swaps the 4-byte file offset for a 2-byte id. Two images therefore make 6 + 28 = 34 bytes.
    ASSERT_EQ(group.size(), 6u + 2 * 14);
    EXPECT_EQ(Get16(group, 2), 1); // icons, not cursors
    EXPECT_EQ(Get16(group, 4), 2);
    // The PNG keeps width 0 (256). Its depth must come back as 32 even though its directory entry
    // said 0.
    const struct {
        uint8_t width;
        uint16_t bitCount;
        uint32_t bytes;
        uint16_t id;
    } expected[] = {{32, 32, static_cast<uint32_t>(bitmap.size()), 7},
                    {0, 32, static_cast<uint32_t>(png.size()), 9}};
    for (size_t i = 0; i < 2; ++i) {
        const size_t entry = 6 + 14 * i;
        EXPECT_EQ(group[entry], expected[i].width) << i;
        // Byte 1 is the height; it is compared to the width because every image here is square.
        EXPECT_EQ(group[entry + 1], expected[i].width) << i;
        EXPECT_EQ(Get16(group, entry + 4), 1) << i;
        EXPECT_EQ(Get16(group, entry + 6), expected[i].bitCount) << i;
        EXPECT_EQ(Get32(group, entry + 8), expected[i].bytes) << i;
        EXPECT_EQ(Get16(group, entry + 12), expected[i].id) << i;
    }
    std::vector<uint16_t> ids;
    ASSERT_TRUE(IconGroupIds(group, ids));
    EXPECT_EQ(ids, (std::vector<uint16_t>{7, 9}));
    // Dropping the last byte leaves the second entry 13 bytes long. IconGroupIds must refuse it
    // rather than read an id that is cut short.
    Bytes cut(group.begin(), group.end() - 1);
    EXPECT_FALSE(IconGroupIds(cut, ids));
}

TEST(IconFile, BadFilesAreRefused)
{
    const Bytes good =
        IconFile({{16, 16, 32, BitmapImage(16, 1)}, {32, 32, 32, BitmapImage(32, 2)}});
    // Each bad file below changes one field of a good two-image file. Byte 2 is the type (2 marks
    // a cursor), and offset 4 is the image count.
    Bytes cursor = good;
    cursor[2] = 2;
    Bytes noImage = good;
    Set16(noImage, 4, 0);
    // 6 + 16 + 8 bytes keeps the header and the first entry but only half of the second entry.
    const Bytes cutDirectory(good.begin(), good.begin() + 6 + 16 + 8);
    Bytes offsetPastEnd = good;
    // The second entry's size is at 6 + 16 + 8 and its offset at 6 + 16 + 12. An offset equal to
    // the file size leaves no bytes for the image.
    Set32(offsetPastEnd, 6 + 16 + 12, static_cast<uint32_t>(good.size()));
    Bytes sizePastEnd = good;
    Set32(sizePastEnd, 6 + 16 + 8, Get32(good, 6 + 16 + 8) + 1);
    Bytes hugeOffset = good;
    // The first entry's offset is set to 0xFFFFFFF0. Adding its image size of more than 16 bytes
    // to that offset exceeds 32 bits, and the reader must still report the image as past the end.
    Set32(hugeOffset, 6 + 12, 0xFFFFFFF0u);
    const Bytes png = PngImage(16);
    // Twelve bytes hold only the signature and the chunk length, ending before the IHDR type and
    // the size fields.
    const Bytes pngCut(png.begin(), png.begin() + 12);
    Bytes emptyImage = good;
    // The first entry's size field is set to 0.
    Set32(emptyImage, 6 + 8, 0);
    // The last three oversized cases write 0 in the directory. Only the sizes inside the bitmap
    // header or the PNG IHDR can show 512 or 300, so the reader has to look inside the image.
    const struct {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"empty file", Bytes(), "not an icon file"},
        {"a program", Bytes{'M', 'Z', 0x90, 0, 3, 0, 0, 0}, "not an icon file"},
        {"a cursor", cursor, "cursor"},
        {"no image", noImage, "no image"},
        {"directory cut short", cutDirectory, "ends inside it"},
        {"image offset at the end", offsetPastEnd, "past the end"},
        {"image one byte too long", sizePastEnd, "past the end"},
        {"image offset near 4 GiB", hugeOffset, "past the end"},
        {"image of 0 bytes", emptyImage, "past the end"},
        {"neither bitmap nor PNG", IconFile({{16, 16, 32, Bytes(64, 'x')}}), "neither a bitmap"},
        {"bitmap 512 wide", IconFile({{0, 0, 32, BitmapImage(512, 3)}}), "512x512"},
        {"PNG 300 wide", IconFile({{0, 0, 32, PngImage(300)}}), "300x300"},
        {"PNG without header", IconFile({{0, 0, 32, pngCut}}), "PNG without"},
    };
    // Every case must fail, and its error must contain the case's phrase. A file refused for some
    // other reason shows up as a missing phrase.
    for (const auto& c : cases) {
        std::vector<IconImage> images;
        std::string error;
        EXPECT_FALSE(ReadIconFile(c.file, images, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(VersionFields, CommandLineValuesChecked)
{
    std::vector<VersionField> fields;
    std::string error;
    // Only the first '=' splits the key from the value, so the later " = " stays part of the
    // value.
    ASSERT_TRUE(AddVersionField("FileDescription=Setup = install", fields, error)) << error;
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields[0].key, "FileDescription");
    EXPECT_EQ(fields[0].value, "Setup = install");
    const struct {
        const char* argument;
        const char* message;
    } refused[] = {
        {"FileDescription", "has no '='"},
        {"", "has no '='"},
        {"Comments=x", "unknown key \"Comments\""},
        {"filedescription=x", "unknown key"},
        {"=x", "unknown key \"\""},
        {"ProductName=", "empty value"},
        {"FileDescription=again", "given twice"},
    };
    // fields already holds FileDescription, which makes the last case a duplicate. The lowercase
    // case shows that keys are matched with their exact case. Every refusal must leave fields
    // unchanged, as the size check after the loop confirms.
    for (const auto& r : refused) {
        EXPECT_FALSE(AddVersionField(r.argument, fields, error)) << r.argument;
        EXPECT_NE(error.find(r.message), std::string::npos) << r.argument << ": " << error;
    }
    EXPECT_EQ(fields.size(), 1u);
}

TEST(VersionFields, DottedNumbers)
{
    // high packs the first two numbers as its upper and lower 16 bits, and low packs the last two.
    // Missing parts count as 0, so "2.5" gives 0x00020005 and 0. Each accepted string has one to
    // four parts of digits only, and each part fits in 16 bits.
    const struct {
        const char* text;
        bool ok;
        uint32_t high, low;
    } cases[] = {
        {"1.2.3.4", true, 0x00010002, 0x00030004},
        {"65535.0.7.65535", true, 0xFFFF0000, 0x0007FFFF},
        {"2.5", true, 0x00020005, 0},
        {"3", true, 0x00030000, 0},
        {"1.2.3.4.5", false, 0, 0},
        {"1.65536", false, 0, 0},
        {"1..2", false, 0, 0},
        {"1.2.", false, 0, 0},
        {"1.0 beta", false, 0, 0},
        {"v1.0", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting both outputs at 99 exposes a parse that returns true without writing them.
        uint32_t high = 99, low = 99;
        EXPECT_EQ(ParseDottedVersion(c.text, high, low), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(high, c.high) << c.text;
            EXPECT_EQ(low, c.low) << c.text;
        }
    }
}

// A walk over the version tree the way the version API does it: every node
// on a 32-bit boundary, children after the value, lengths bounding them.
struct VersionNode {
    std::u16string key;
    uint16_t valueLength = 0;
    uint16_t type = 0;
    Bytes value;
    std::vector<VersionNode> children;
};

// Reads the node at offset at, bounded by end. The layout is a 6-byte header (total length, value
// length, type), then the key as 16-bit units up to a zero, padding to 4, the value, padding to 4,
// and children until the node's length is used up. The walk returns false rather than read outside
// the node.
bool Walk(const Bytes& data, size_t at, size_t end, VersionNode& node)
{
    // A node must start on a 4-byte boundary, and the 6-byte header must fit before end.
    if (at % 4 != 0 || end > data.size() || at + 6 > end)
        return false;
    const size_t length = Get16(data, at);
    if (length < 6 || at + length > end)
        return false;
    const size_t stop = at + length;
    node.valueLength = Get16(data, at + 2);
    node.type = Get16(data, at + 4);
    size_t p = at + 6;
    for (;; p += 2) {
        if (p + 2 > stop)
            return false;
        if (Get16(data, p) == 0)
            break;
        node.key.push_back(static_cast<char16_t>(Get16(data, p)));
    }
    // This skips the key's terminating zero and rounds up to 4. For the root's 15-character key,
    // the zero sits at 6 + 30 = 36, and (36 + 2 + 3) & ~3 = 40.
    p = (p + 2 + 3) & ~size_t(3);
    // Type 1 marks text, whose value length counts 16-bit units: a length of 11 means 22 bytes.
    // For any other type it is a byte count.
    const size_t valueBytes = node.type == 1 ? 2u * node.valueLength : node.valueLength;
    if (p + valueBytes > stop)
        return false;
    node.value.assign(data.begin() + p, data.begin() + p + valueBytes);
    p = (p + valueBytes + 3) & ~size_t(3);
    while (p < stop) {
        VersionNode child;
        if (!Walk(data, p, stop, child))
            return false;
        // The next sibling starts at this child's end rounded up to 4, so padding between children
        // is skipped the same way after the value.
        p = (p + Get16(data, p) + 3) & ~size_t(3);
        node.children.push_back(child);
    }
    return true;
}

// Each byte becomes one 16-bit unit with the same value. It is used only with plain ASCII keys
// here.
std::u16string Wide(const char* text)
{
    std::u16string out;
    while (*text != '\0')
        out.push_back(static_cast<unsigned char>(*text++));
    return out;
}

TEST(VersionResource, StringsFixedInfoAndTranslation)
{
    std::vector<VersionField> fields;
    std::string error;
    // The CompanyName bytes are not valid UTF-8. LegalCopyright is UTF-8 and holds a character
    // beyond 16 bits, which must come out as a surrogate pair.
    for (const char* argument :
         {"FileDescription=Démo setup", "FileVersion=1.2.3.4", "ProductVersion=2.0 beta",
          "CompanyName=Caf\xe9 \x80 SA", "LegalCopyright=\xc2\xa9 2024 \xf0\x9f\x98\x80"})
        ASSERT_TRUE(AddVersionField(argument, fields, error)) << error;
    Bytes data;
    ASSERT_TRUE(BuildVersionResource(fields, data, error)) << error;

    VersionNode root;
    ASSERT_TRUE(Walk(data, 0, data.size(), root));
    // The root's own length field must equal the whole resource size.
    EXPECT_EQ(Get16(data, 0), data.size());
    EXPECT_EQ(root.key, Wide("VS_VERSION_INFO"));
    // The fixed info is 52 bytes, thirteen 32-bit fields. Offsets 8 and 12 hold the file version,
    // and 16 and 20 hold the product version.
    ASSERT_EQ(root.value.size(), 52u);
    EXPECT_EQ(Get32(root.value, 0), 0xFEEF04BDu);
    EXPECT_EQ(Get32(root.value, 8), 0x00010002u);  // file version, high half
    EXPECT_EQ(Get32(root.value, 12), 0x00030004u); // low half
    EXPECT_EQ(Get32(root.value, 16), 0u);          // "2.0 beta" is no dotted number
    EXPECT_EQ(Get32(root.value, 20), 0u);
    ASSERT_EQ(root.children.size(), 2u);

    const VersionNode& stringInfo = root.children[0];
    EXPECT_EQ(stringInfo.key, Wide("StringFileInfo"));
    ASSERT_EQ(stringInfo.children.size(), 1u);
    const VersionNode& table = stringInfo.children[0];
    // The table name is the language 040C followed by the code page in hex. 04E4 is 1252, the same
    // pair the Translation value must hold at the end.
    EXPECT_EQ(table.key, Wide("040C04E4"));
    std::map<std::u16string, std::u16string> strings;
    for (const VersionNode& s : table.children) {
        EXPECT_EQ(s.type, 1);
        std::u16string text;
        // i + 1 < size stops before an odd trailing byte.
        for (size_t i = 0; i + 1 < s.value.size(); i += 2)
            text.push_back(static_cast<char16_t>(Get16(s.value, i)));
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), u'\0') << "a string value ends with its zero";
        text.pop_back();
        strings[s.key] = text;
    }
    EXPECT_EQ(strings.size(), 5u);
    EXPECT_EQ(strings[u"FileDescription"], u"Démo setup");
    EXPECT_EQ(strings[u"FileVersion"], u"1.2.3.4");
    EXPECT_EQ(strings[u"ProductVersion"], u"2.0 beta");
    // Not UTF-8: read as Windows-1252 (0x80 is the euro sign).
    EXPECT_EQ(strings[u"CompanyName"], u"Caf\u00e9 \u20ac SA");
    EXPECT_EQ(strings[u"LegalCopyright"], u"\u00a9 2024 \U0001F600");

    const VersionNode& varInfo = root.children[1];
    EXPECT_EQ(varInfo.key, Wide("VarFileInfo"));
    ASSERT_EQ(varInfo.children.size(), 1u);
    EXPECT_EQ(varInfo.children[0].key, Wide("Translation"));
    ASSERT_EQ(varInfo.children[0].value.size(), 4u);
    EXPECT_EQ(Get16(varInfo.children[0].value, 0), 0x040C);
    EXPECT_EQ(Get16(varInfo.children[0].value, 2), 1252);
}

TEST(VersionResource, TooLongForSixteenBitLengths)
{
    std::vector<VersionField> fields;
    std::string error;
    // 20000 one-byte characters take 40000 bytes as UTF-16, which fits a 16-bit length on its own.
    // The second string below brings the strings to over 80000 bytes, past 65535.
    ASSERT_TRUE(AddVersionField("LegalCopyright=" + std::string(20000, 'c'), fields, error));
    Bytes data;
    EXPECT_TRUE(BuildVersionResource(fields, data, error)) << error;
    ASSERT_TRUE(AddVersionField("FileDescription=" + std::string(20000, 'd'), fields, error));
    EXPECT_FALSE(BuildVersionResource(fields, data, error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

} // namespace
