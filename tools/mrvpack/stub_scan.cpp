/*
 * Checks a stub before an archive is appended to it, following the self-extractor's scan as the
 * header describes. Any signature with an accepted version inside the stub is refused. The scan's
 * step count is bounded from above so that it is certain to reach past the stub.
 */
#include "tools/mrvpack/stub_scan.h"

#include "tools/mrvpack/byte_fields.h"

bool ArchiveFindableAfter(const Bytes& stub, std::string& error)
{
    size_t steps = stub.size();
    for (size_t i = 0; i < stub.size(); ++i) {
        if (stub[i] != kSignatureFirstByte)
            continue;
        ++steps;
        // Offset 0 is never tested, and six bytes must remain for the four-byte signature and the
        // two-byte version.
        if (i > 0 && i + 6 <= stub.size() && Get32(stub, i) == kMainHeaderSignature &&
            Get16(stub, i + 4) <= kNewestVersion) {
            error = "the self-extractor would take bytes at offset " + std::to_string(i) +
                    " of its own program for the archive";
            return false;
        }
    }
    // Counted as if every 'M' were a false start: an upper bound.
    if (steps >= kScanStepLimit) {
        error = "the self-extractor would not find its archive: it gives up after " +
                std::to_string(kScanStepLimit) + " scan steps (one per byte, one more per 'M' " +
                "byte), and the " + std::to_string(stub.size()) + " bytes before the archive " +
                "would take up to " + std::to_string(steps) +
                "; give smaller icon images (PNG-compressed for 256 pixels)";
        return false;
    }
    return true;
}
