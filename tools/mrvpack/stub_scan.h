// Whether the self-extractor will find an archive appended to a stub. It
// scans its own file from the start for the main header's signature and
// gives up after kScanStepLimit steps: one per byte, and one more for each
// 'M' that does not start a signature. A signature followed by a version it
// accepts ends the scan, even inside the stub.
#pragma once

#include <cstddef>
#include <string>

#include "archive/records.h"
#include "tools/writer/archive_writer.h"

// False with a reason when the archive after `stub` could be missed or a
// signature inside the stub would be taken for it.
bool ArchiveFindableAfter(const Bytes& stub, std::string& error);
