// A program's resources as a flat list of leaves (type, name, language) with
// their data, read from a resource section and written back into a fresh
// one: the three-level directory of the PE format, its name strings, the
// data entries and the data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writer/archive_writer.h"

// A directory entry's name: a 16-bit id or a UTF-16 string.
struct ResourceName {
    bool isString = false;
    uint16_t id = 0;
    std::u16string text;
    bool operator==(const ResourceName& other) const
    {
        return isString == other.isString && id == other.id && text == other.text;
    }
};

struct ResourceLeaf {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    uint32_t codePage = 0;
    Bytes data;
};

const uint16_t kTypeIcon = 3;
const uint16_t kTypeGroupIcon = 14;
const uint16_t kTypeVersion = 16;

ResourceName ResourceId(uint16_t id);

// `section` holds the section's bytes as they lie in the file, `sectionRva`
// its address in memory (the data entries hold addresses). The leaves come
// out in directory order. False with a reason for a directory that points
// outside the section, nests deeper than type/name/language, or loops.
bool ReadResourceTree(const Bytes& section, uint32_t sectionRva, std::vector<ResourceLeaf>& leaves,
                      std::string& error);

// A resource section for address `sectionRva` holding the leaves, sorted as
// the loader's lookup expects: at each level the named entries first (in
// the order given), then the ids ascending.
Bytes BuildResourceSection(const std::vector<ResourceLeaf>& leaves, uint32_t sectionRva);
