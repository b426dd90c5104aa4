// The self-extracting program's own icon and version information, as the
// command line asks: the .ico file is read and the stub's copy rewritten.
#pragma once

#include <string>

#include "tools/mrvpack/pack_options.h"
#include "tools/writer/archive_writer.h"

// Leaves `stub` as it is when neither --icon nor --version-info is given;
// false with a reason that names the file at fault.
bool CustomizeStub(const PackOptions& options, const std::string& stubPath, Bytes& stub,
                   std::string& error);
