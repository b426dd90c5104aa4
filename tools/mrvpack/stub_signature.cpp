#include "tools/mrvpack/stub_signature.h"

#include <string>

#include "tools/mrvpack/pe_image.h"

StubSignature FindStubSignature(const Bytes& stub)
{
    PeImage image;
    std::string error;
    if (!ReadPeImage(stub, image, error)) {
        return StubSignature::NotAProgram;
    }
    // A program with fewer directories has no security entry: ReadDirectory
    // gives 0, 0 for it.
    uint32_t certificates;
    uint32_t size;
    ReadDirectory(stub, image, kSecurityDirectory, certificates, size);
    return size != 0 ? StubSignature::Signed : StubSignature::Unsigned;
}
