// The copy of the stub that a self-extracting program starts with, given an
// icon of its own and version information: the stub's resource section,
// its last section, is rebuilt with the changes and the headers that
// describe it are updated (section and image sizes, the resource directory
// entry, the checksum). The stub's file itself is never changed.
#pragma once

#include <string>
#include <vector>

#include "tools/mrvpack/icon_file.h"
#include "tools/mrvpack/version_info.h"
#include "tools/writer/archive_writer.h"

struct StubResourceChanges {
    std::vector<IconImage> icon;       // empty: the stub's icon stays
    std::vector<VersionField> version; // empty: no version resource is added
    bool Empty() const { return icon.empty() && version.empty(); }
};

// `out` receives the rewritten program; false with a reason (that names no
// file) when the stub cannot take the changes.
bool ApplyStubResources(const Bytes& stub, const StubResourceChanges& changes, Bytes& out,
                        std::string& error);
