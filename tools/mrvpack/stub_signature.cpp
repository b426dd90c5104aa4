#include "tools/mrvpack/stub_signature.h"

namespace {

uint32_t Read32(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t Read16(const Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Offsets inside the optional header of its data directories, by format
// (PE32, PE32+), and the index of the security entry among them.
const size_t kDirectoriesPe32 = 96;
const size_t kDirectoriesPe32Plus = 112;
const uint32_t kSecurityEntry = 4;

} // namespace

StubSignature FindStubSignature(const Bytes& stub)
{
    if (stub.size() < 0x40 || stub[0] != 'M' || stub[1] != 'Z') {
        return StubSignature::NotAProgram;
    }
    const size_t header = Read32(stub, 0x3C);
    // "PE\0\0", then a 20-byte file header, then the optional header.
    if (header > stub.size() || stub.size() - header < 24 + 2 || Read32(stub, header) != 0x00004550) {
        return StubSignature::NotAProgram;
    }
    const size_t optional = header + 24;
    const size_t optionalSize = Read16(stub, header + 20);
    size_t directories;
    switch (Read16(stub, optional)) {
    case 0x10B:
        directories = kDirectoriesPe32;
        break;
    case 0x20B:
        directories = kDirectoriesPe32Plus;
        break;
    default:
        return StubSignature::NotAProgram;
    }
    // The count of directories sits just before them.
    const size_t entry = directories + kSecurityEntry * 8;
    if (optionalSize < directories || stub.size() - optional < directories) {
        return StubSignature::NotAProgram;
    }
    if (Read32(stub, optional + directories - 4) <= kSecurityEntry || optionalSize < entry + 8 ||
        stub.size() - optional < entry + 8) {
        return StubSignature::Unsigned;
    }
    return Read32(stub, optional + entry + 4) != 0 ? StubSignature::Signed : StubSignature::Unsigned;
}
