// Whether mrvpack sees a signature on a stub. Faults caught: the security
// entry read at the PE32 offset in a PE32+ program (or the reverse), a
// header pointer or directory count that reads past the file, a file that
// is no program taken for an unsigned stub.
#include <gtest/gtest.h>

#include "tools/mrvpack/stub_signature.h"

namespace {

void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void Put16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

struct Layout {
    uint16_t magic;       // 0x10B PE32, 0x20B PE32+
    uint32_t directories; // number of data directories
    uint32_t securitySize;
};

// A program header at 0x80 with 16 data directories' worth of room, no
// sections, and the alignments and header size of a linker's output (the
// check reads the headers with the same parser as the rest of mrvpack,
// which refuses unusual ones).
Bytes Program(const Layout& layout)
{
    const size_t header = 0x80;
    const size_t optional = header + 24;
    const size_t directoriesAt = layout.magic == 0x20B ? 112 : 96;
    Bytes bytes(optional + directoriesAt + 16 * 8, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    Put32(bytes, 0x3C, header);
    Put32(bytes, header, 0x00004550);
    Put16(bytes, header + 20, static_cast<uint16_t>(directoriesAt + layout.directories * 8));
    Put16(bytes, optional, layout.magic);
    Put32(bytes, optional + 32, 0x1000); // section alignment
    Put32(bytes, optional + 36, 0x200);  // file alignment
    Put32(bytes, optional + 60, 0x400);  // size of the headers
    Put32(bytes, optional + directoriesAt - 4, layout.directories);
    Put32(bytes, optional + directoriesAt + 4 * 8, 0x12340);
    Put32(bytes, optional + directoriesAt + 4 * 8 + 4, layout.securitySize);
    return bytes;
}

TEST(StubSignature, SecurityEntryReadByFormat)
{
    const struct {
        const char* what;
        Layout layout;
        StubSignature expected;
    } cases[] = {
        {"PE32 unsigned", {0x10B, 16, 0}, StubSignature::Unsigned},
        {"PE32 signed", {0x10B, 16, 0x5A8}, StubSignature::Signed},
        {"PE32+ unsigned", {0x20B, 16, 0}, StubSignature::Unsigned},
        {"PE32+ signed", {0x20B, 16, 0x5A8}, StubSignature::Signed},
        // Fewer directories than the security entry's index: that entry does
        // not exist, whatever bytes follow.
        {"PE32 with four directories", {0x10B, 4, 0x5A8}, StubSignature::Unsigned},
        {"PE32+ with five directories", {0x20B, 5, 0x5A8}, StubSignature::Signed},
        {"ROM image", {0x107, 16, 0x5A8}, StubSignature::NotAProgram},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindStubSignature(Program(c.layout)), c.expected) << c.what;
    }
}

TEST(StubSignature, BrokenHeadersAreNoPrograms)
{
    const Bytes good = Program({0x10B, 16, 0x5A8});
    Bytes notMz = good;
    notMz[0] = 'N';
    Bytes pointerPastEnd = good;
    Put32(pointerPastEnd, 0x3C, static_cast<uint32_t>(good.size()) - 10);
    Bytes pointerHuge = good;
    Put32(pointerHuge, 0x3C, 0xFFFFFFF0u);
    Bytes noPe = good;
    noPe[0x81] = 'X';
    const Bytes cutInDirectories(good.begin(), good.begin() + 0x80 + 24 + 40);
    Bytes oddAlignment = good;
    Put32(oddAlignment, 0x80 + 24 + 36, 0x300);
    const struct {
        const char* what;
        Bytes bytes;
        StubSignature expected;
    } cases[] = {
        {"empty", Bytes(), StubSignature::NotAProgram},
        {"no MZ", notMz, StubSignature::NotAProgram},
        {"header pointer near the end", pointerPastEnd, StubSignature::NotAProgram},
        {"header pointer far past the end", pointerHuge, StubSignature::NotAProgram},
        {"no PE signature", noPe, StubSignature::NotAProgram},
        {"cut inside the optional header", cutInDirectories, StubSignature::NotAProgram},
        // The rest of mrvpack could not rewrite it either.
        {"file alignment not a power of two", oddAlignment, StubSignature::NotAProgram},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindStubSignature(c.bytes), c.expected) << c.what;
    }
}

} // namespace
