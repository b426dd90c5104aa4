/*
 * Parses and rebuilds a resource section's three-level tree of types, names and languages.
 * ReadResourceTree walks the tables recursively with Reader, turning each language entry into a
 * ResourceLeaf that carries its full path, code page and a copy of its data. BuildResourceSection
 * goes the other way: it sorts the leaves, builds root, type and name tables, and lays out tables,
 * data entries, name strings and data in that order, with data addresses based at sectionRva.
 */
#include "tools/mrvpack/resource_tree.h"

#include <algorithm>
#include <map>

#include "tools/mrvpack/byte_fields.h"

namespace {

const uint32_t kHighBit = 0x80000000u;
const size_t kDirectoryHeader = 16;
const size_t kDirectoryEntry = 8;
const size_t kDataEntry = 16;

// Appends to the caller's leaves and error; tablesRead counts tables across the whole walk, not
// per level.
struct Reader {
    const Bytes& section;
    uint32_t sectionRva;
    std::vector<ResourceLeaf>& leaves;
    std::string& error;
    size_t tablesRead = 0;

    bool Fail(const std::string& message)
    {
        error = "its resource directory is damaged: " + message;
        return false;
    }

    // High bit clear: the field is the id itself and must fit 16 bits. High bit set: the rest is
    // an offset in the section to a 16-bit length followed by that many 16-bit units.
    bool ReadName(uint32_t field, ResourceName& name)
    {
        if ((field & kHighBit) == 0) {
            if (field > 0xFFFF)
                return Fail("an id does not fit 16 bits");
            name.id = static_cast<uint16_t>(field);
            return true;
        }
        size_t at = field & ~kHighBit;
        if (!Inside(section.size(), at, 2) ||
            !Inside(section.size(), at + 2, 2u * Get16(section, at)))
            return Fail("a name lies outside the section");
        name.isString = true;
        for (size_t i = 0; i < Get16(section, at); ++i)
            name.text.push_back(static_cast<char16_t>(Get16(section, at + 2 + 2 * i)));
        return true;
    }

    // level 0: types, 1: names, 2: languages.
    bool ReadTable(size_t at, int level, ResourceLeaf& path)
    {
        // Every table and every data entry takes 16 bytes of its own in a
        // sound section: more of them mean entries that share one, which
        // could multiply the leaves without end.
        if (++tablesRead > section.size() / kDirectoryHeader)
            return Fail("its tables are shared between entries");
        if (!Inside(section.size(), at, kDirectoryHeader))
            return Fail("a table lies outside the section");
        // The named count at +12 and the id count at +14 together give the entries that follow the
        // 16-byte header.
        size_t count = Get16(section, at + 12) + size_t(Get16(section, at + 14));
        if (!Inside(section.size(), at + kDirectoryHeader, count * kDirectoryEntry))
            return Fail("a table's entries lie outside the section");
        for (size_t i = 0; i < count; ++i) {
            size_t entry = at + kDirectoryHeader + i * kDirectoryEntry;
            ResourceName name;
            if (!ReadName(Get32(section, entry), name))
                return false;
            uint32_t target = Get32(section, entry + 4);
            // A target with the high bit set names another table; types and names must lead to
            // tables, languages to data entries.
            bool isTable = (target & kHighBit) != 0;
            if (isTable != (level < 2))
                return Fail("it is not three levels deep (type, name, language)");
            // path is overwritten at the current level before descending, so each leaf copies the
            // type and name above it.
            if (level == 0) {
                path.type = name;
            } else if (level == 1) {
                path.name = name;
            } else {
                if (name.isString)
                    return Fail("a language is named by a string");
                path.language = name.id;
            }
            if (isTable) {
                if (!ReadTable(target & ~kHighBit, level + 1, path))
                    return false;
                continue;
            }
            // At most one leaf per 16 bytes of section, so shared data entries cannot multiply the
            // output.
            if (leaves.size() >= section.size() / kDataEntry)
                return Fail("its data entries are shared between entries");
            if (!Inside(section.size(), target, kDataEntry))
                return Fail("a data entry lies outside the section");
            uint32_t rva = Get32(section, target);
            uint32_t size = Get32(section, target + 4);
            // The data's RVA becomes an offset by subtracting sectionRva; data below the section
            // or running past its end is refused.
            if (rva < sectionRva || !Inside(section.size(), rva - sectionRva, size))
                return Fail("resource data lies outside the section");
            ResourceLeaf leaf = path;
            // The code page sits at +8 of the data entry.
            leaf.codePage = Get32(section, target + 8);
            leaf.data.assign(section.begin() + (rva - sectionRva),
                             section.begin() + (rva - sectionRva + size));
            leaves.push_back(leaf);
        }
        return true;
    }
};

// Named entries before ids, ids ascending; names keep their order.
bool EntryBefore(const ResourceName& a, const ResourceName& b)
{
    if (a.isString != b.isString)
        return a.isString;
    return !a.isString && a.id < b.id;
}

bool LeafBefore(const ResourceLeaf& a, const ResourceLeaf& b)
{
    // Type, then name, then language, so leaves that share a type, and within it a name, become
    // contiguous for BuildResourceSection.
    if (!(a.type == b.type))
        return EntryBefore(a.type, b.type);
    if (!(a.name == b.name))
        return EntryBefore(a.name, b.name);
    return a.language < b.language;
}

// One table of the tree being written: its entries' names and what each
// points at (a table index or a leaf index).
struct Table {
    std::vector<ResourceName> names;
    // For levels 0 and 1 an index into the tables; for level 2 an index into the sorted leaves.
    std::vector<size_t> targets;
    // 0 for the root, 1 for a type table, 2 for a name table whose entries are languages.
    int level = 0;
};

} // namespace

// A name given by id only, with isString left false.
ResourceName ResourceId(uint16_t id)
{
    ResourceName name;
    name.id = id;
    return name;
}

bool ReadResourceTree(const Bytes& section, uint32_t sectionRva, std::vector<ResourceLeaf>& leaves,
                      std::string& error)
{
    leaves.clear();
    Reader reader{section, sectionRva, leaves, error};
    ResourceLeaf path;
    // The walk starts at offset 0, where the root table sits.
    return reader.ReadTable(0, 0, path);
}

Bytes BuildResourceSection(const std::vector<ResourceLeaf>& unsorted, uint32_t sectionRva)
{
    std::vector<ResourceLeaf> leaves = unsorted;
    // Sorting also puts named entries ahead of ids in every table, matching the named count being
    // written before the id count.
    std::stable_sort(leaves.begin(), leaves.end(), LeafBefore);

    // The tables in the order they are written: the root, the type tables,
    // then the name tables.
    std::vector<Table> tables(1);
    std::vector<std::pair<size_t, size_t>> typeTables; // (table, first leaf)
    // Each new type in the sorted list adds a root entry and a type table; typeTables remembers
    // where that type's leaves start.
    for (size_t i = 0; i < leaves.size(); ++i) {
        const ResourceLeaf& leaf = leaves[i];
        if (i == 0 || !(leaf.type == leaves[i - 1].type)) {
            tables[0].names.push_back(leaf.type);
            tables[0].targets.push_back(tables.size());
            tables.push_back(Table());
            tables.back().level = 1;
            typeTables.push_back({tables.size() - 1, i});
        }
    }
    for (size_t t = 0; t < typeTables.size(); ++t) {
        size_t table = typeTables[t].first;
        // A type's leaves run up to the first leaf of the next type, or to the end.
        size_t end = t + 1 < typeTables.size() ? typeTables[t + 1].second : leaves.size();
        for (size_t i = typeTables[t].second; i < end; ++i) {
            // Each new name within the type adds a name table at the back; it stays tables.back()
            // until the next name, so each of its languages lands in it.
            if (i == typeTables[t].second || !(leaves[i].name == leaves[i - 1].name)) {
                tables[table].names.push_back(leaves[i].name);
                tables[table].targets.push_back(tables.size());
                tables.push_back(Table());
                tables.back().level = 2;
            }
            Table& names = tables.back();
            names.names.push_back(ResourceId(leaves[i].language));
            names.targets.push_back(i);
        }
    }

    // Offsets: tables, data entries, name strings, then the data itself,
    // each block of data on an 8-byte boundary.
    std::vector<size_t> tableAt;
    size_t at = 0;
    // Example: one leaf gives a root, a type and a name table of one entry each, 24 bytes apiece
    // at 0, 24 and 48; its data entry sits at 72 and its data at 88.
    for (const Table& table : tables) {
        tableAt.push_back(at);
        at += kDirectoryHeader + table.names.size() * kDirectoryEntry;
    }
    const size_t dataEntriesAt = at;
    at += leaves.size() * kDataEntry;
    // Each distinct string is stored once, at an offset given in the order names first appear in
    // the tables.
    std::map<std::u16string, size_t> stringAt;
    for (const Table& table : tables) {
        for (const ResourceName& name : table.names) {
            if (name.isString && stringAt.count(name.text) == 0) {
                stringAt[name.text] = at;
                at += 2 + 2 * name.text.size();
            }
        }
    }
    // Zero-filled, so the first twelve bytes of each table stay zero.
    Bytes out(at, 0);
    for (size_t t = 0; t < tables.size(); ++t) {
        const Table& table = tables[t];
        size_t named = 0;
        for (const ResourceName& name : table.names)
            named += name.isString ? 1 : 0;
        Set16(out, tableAt[t] + 12, static_cast<uint16_t>(named));
        Set16(out, tableAt[t] + 14, static_cast<uint16_t>(table.names.size() - named));
        for (size_t e = 0; e < table.names.size(); ++e) {
            size_t entry = tableAt[t] + kDirectoryHeader + e * kDirectoryEntry;
            const ResourceName& name = table.names[e];
            Set32(out, entry,
                  name.isString ? static_cast<uint32_t>(stringAt[name.text]) | kHighBit : name.id);
            size_t target = table.targets[e];
            // Table targets carry the high bit; language entries point at their leaf's data entry
            // by plain offset.
            Set32(out, entry + 4,
                  table.level < 2 ? static_cast<uint32_t>(tableAt[target]) | kHighBit
                                  : static_cast<uint32_t>(dataEntriesAt + target * kDataEntry));
        }
    }
    // The map iterates in text order, not the order offsets were given, but each string goes to
    // its own recorded offset.
    for (const auto& text : stringAt) {
        Set16(out, text.second, static_cast<uint16_t>(text.first.size()));
        for (size_t i = 0; i < text.first.size(); ++i)
            Set16(out, text.second + 2 + 2 * i, text.first[i]);
    }
    for (size_t i = 0; i < leaves.size(); ++i) {
        // Each block of data starts on an 8-byte boundary, and its RVA is the section base plus
        // where it lands.
        PadTo(out, 8);
        size_t entry = dataEntriesAt + i * kDataEntry;
        Set32(out, entry, sectionRva + static_cast<uint32_t>(out.size()));
        Set32(out, entry + 4, static_cast<uint32_t>(leaves[i].data.size()));
        Set32(out, entry + 8, leaves[i].codePage);
        out.insert(out.end(), leaves[i].data.begin(), leaves[i].data.end());
    }
    return out;
}
