// The stub's copy rewritten with an icon and version information.
// Faults caught: a resource directory written with wrong offsets, counts or
// sort order (entries the loader's lookup would miss), names or languages
// lost on the way; the old images of the program's icon left behind or the
// other icon group's images dropped; section, image or directory sizes and
// alignments left stale, a checksum not recomputed (or invented for a stub
// that had none); a stub whose resources are not last, or that has data
// after them, rewritten anyway; hostile directories read out of bounds; an
// archive the self-extractor's scan would miss or a decoy it would take.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/mrvpack/byte_fields.h"
#include "tools/mrvpack/pe_checksum.h"
#include "tools/mrvpack/pe_image.h"
#include "tools/mrvpack/resource_tree.h"
#include "tools/mrvpack/stub_resources.h"
#include "tools/mrvpack/stub_scan.h"

namespace {

// Builds a string name for a resource type or name slot; numeric names come from ResourceId
// instead.
ResourceName Named(const char16_t* text)
{
    ResourceName name;
    name.isString = true;
    name.text = text;
    return name;
}

// Every leaf gets code page 1252, so the round-trip test can check that the code page survives
// writing and reading along with the language and the data.
ResourceLeaf Leaf(ResourceName type, ResourceName name, uint16_t language, Bytes data)
{
    ResourceLeaf leaf;
    leaf.type = type;
    leaf.name = name;
    leaf.language = language;
    leaf.codePage = 1252;
    leaf.data = data;
    return leaf;
}

// The i-th image is 16*(i+1) pixels square with 10+i zero bytes, so GroupOf({1, 2}) holds a 16 and
// a 32 pixel image; equal id lists always build equal bytes, which lets a test compare a group
// read back with a fresh GroupOf.
Bytes GroupOf(const std::vector<uint16_t>& ids)
{
    std::vector<IconImage> images(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        images[i].width = images[i].height = static_cast<uint8_t>(16 * (i + 1));
        images[i].data = Bytes(10 + i, 0);
    }
    return BuildIconGroup(images, ids);
}

// Resources like the stub's: the program's icon 102 (images 1 and 2), the
// replace icon 106 (image 3), a manifest, an old version resource, and a
// named type and name to carry strings through.
std::vector<ResourceLeaf> StubLeaves()
{
    return {
        Leaf(ResourceId(kTypeIcon), ResourceId(1), 0x040C, Bytes(40, 0x11)),
        Leaf(ResourceId(kTypeIcon), ResourceId(2), 0x040C, Bytes(44, 0x22)),
        Leaf(ResourceId(kTypeIcon), ResourceId(3), 0x040C, Bytes(48, 0x33)),
        Leaf(ResourceId(kTypeGroupIcon), ResourceId(102), 0x040C, GroupOf({1, 2})),
        Leaf(ResourceId(kTypeGroupIcon), ResourceId(106), 0x040C, GroupOf({3})),
        Leaf(ResourceId(kTypeVersion), ResourceId(1), 0x0409, Bytes(20, 0x44)),
        Leaf(ResourceId(24), ResourceId(1), 0, Bytes(33, 'm')),
        Leaf(Named(u"BLOB"), Named(u"FIRST"), 0x0407, Bytes(3, 'b')),
        Leaf(Named(u"BLOB"), ResourceId(5), 0x0407, Bytes(5, 'c')),
    };
}

// Options for Program: plus picks PE32+ headers, checksum is written as given (zero meaning the
// stub has none), and relocatedPage is the page the single relocation block patches.
struct Layout {
    bool plus = false;
    bool resourcesFirst = false; // the resource section before the code
    uint32_t checksum = 0;
    bool relocations = false; // base relocations after the resources, as mingw's ld does
    // The default is kCodeRva, the code's page when the resources follow the code; passing
    // kOtherRva makes the fixups land inside the resources instead.
    uint32_t relocatedPage = 0x1000;
};

const uint32_t kCodeRva = 0x1000, kOtherRva = 0x2000;

// A two-section program: code and resources, file alignment 0x200, section
// alignment 0x1000.
Bytes Program(const Layout& layout, const std::vector<ResourceLeaf>& leaves)
{
    // Offsets follow the PE format: the PE signature at 0x80, the optional header 24 bytes after
    // it, and its data directories 96 bytes in for PE32 or 112 for PE32+, sixteen 8-byte entries
    // each.
    const size_t header = 0x80, optional = header + 24;
    const size_t directories = layout.plus ? 112 : 96;
    const size_t optionalSize = directories + 16 * 8;
    const size_t table = optional + optionalSize;
    // Both layouts use the same two RVAs and only swap which section gets which one.
    const uint32_t resourceRva = layout.resourcesFirst ? kCodeRva : kOtherRva;
    const uint32_t codeRva = layout.resourcesFirst ? kOtherRva : kCodeRva;
    const Bytes resources = BuildResourceSection(leaves, resourceRva);
    // Raw data is padded to the file alignment 0x200; for example 0x2C4 bytes of resources take
    // 0x400 bytes in the file.
    const uint32_t resourceRaw = AlignUp(static_cast<uint32_t>(resources.size()), 0x200);
    // The relocation section starts at the next 0x1000 boundary after the resources, e.g. 0x2000 +
    // 0x2C4 gives 0x3000; SizeOfImage is derived from the same value.
    const uint32_t relocRva =
        AlignUp(resourceRva + static_cast<uint32_t>(resources.size()), 0x1000);
    // One block of two fixups in the code's page, then a padding entry.
    Bytes relocations;
    // The block header is the page RVA and the block's size, 12 being 8 header bytes plus two
    // 2-byte entries; each entry keeps its type in the top 4 bits and its offset in the page in
    // the low 12.
    PutU32(relocations, layout.relocatedPage);
    PutU32(relocations, 12);
    PutU16(relocations, 0x3010);
    PutU16(relocations, 0x3020);

    // The headers fill the first 0x400 bytes, matching SizeOfHeaders below; every section's data
    // is appended after them.
    Bytes file(0x400, 0);
    file[0] = 'M';
    file[1] = 'Z';
    // e_lfanew at 0x3C points at the PE signature; the machine field is x64 for PE32+ and i386
    // otherwise, and the section count includes .reloc only when asked for.
    Set32(file, 0x3C, header);
    Set32(file, header, 0x00004550);
    Set16(file, header + 4, layout.plus ? 0x8664 : 0x14C);
    Set16(file, header + 6, layout.relocations ? 3 : 2);
    Set16(file, header + 20, static_cast<uint16_t>(optionalSize));
    Set16(file, optional, layout.plus ? 0x20B : 0x10B);
    // SizeOfInitializedData; the rewrite test expects it to change by exactly the growth of the
    // resource section's raw size.
    Set32(file, optional + 8, resourceRaw + 0x100); // initialised data
    // Section alignment 0x1000 and file alignment 0x200, the values the other sizes here are
    // rounded to.
    Set32(file, optional + 32, 0x1000);
    Set32(file, optional + 36, 0x200);
    // SizeOfImage: the resources' end rounded up to 0x1000, plus one page when .reloc follows
    // them.
    Set32(file, optional + 56, relocRva + (layout.relocations ? 0x1000 : 0));
    Set32(file, optional + 60, 0x400);
    // CheckSum as the layout gives it; a stub with zero must still have zero after the rewrite.
    Set32(file, optional + 64, layout.checksum);
    Set32(file, optional + directories - 4, 16);
    Set32(file, optional + directories + 8 * kResourceDirectory, resourceRva);
    Set32(file, optional + directories + 8 * kResourceDirectory + 4,
          static_cast<uint32_t>(resources.size()));
    if (layout.relocations) {
        Set32(file, optional + directories + 8 * kRelocationDirectory, relocRva);
        Set32(file, optional + directories + 8 * kRelocationDirectory + 4, 12);
    }

    // The characteristics are the standard flags: code, execute and read for .text, initialised
    // data and read for .rsrc, and the same plus discardable for .reloc.
    struct Section {
        const char* name;
        uint32_t rva, virtualSize, rawSize, characteristics;
        Bytes data;
    } code{".text", codeRva, 0x180, 0x200, 0x60000020, Bytes(0x200, 0xC3)},
        rsrc{".rsrc",     resourceRva, static_cast<uint32_t>(resources.size()),
             resourceRaw, 0x40000040,  resources};
    // Zero padding up to the raw size keeps the next section on a file alignment boundary.
    rsrc.data.resize(resourceRaw, 0);
    std::vector<Section> order = {code, rsrc};
    if (layout.resourcesFirst)
        std::swap(order[0], order[1]);
    if (layout.relocations) {
        relocations.resize(0x200, 0);
        order.push_back({".reloc", relocRva, 12, 0x200, 0x42000040, relocations});
    }
    // Each 40-byte section header gets name, VirtualSize, VirtualAddress, SizeOfRawData,
    // PointerToRawData and characteristics; the raw pointer is the file's size before that section
    // is appended, so in the default order .text sits at 0x400 and .rsrc at 0x600.
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t at = table + 40 * i;
        std::copy(order[i].name, order[i].name + strlen(order[i].name), file.begin() + at);
        Set32(file, at + 8, order[i].virtualSize);
        Set32(file, at + 12, order[i].rva);
        Set32(file, at + 16, order[i].rawSize);
        Set32(file, at + 20, static_cast<uint32_t>(file.size()));
        Set32(file, at + 36, order[i].characteristics);
        file.insert(file.end(), order[i].data.begin(), order[i].data.end());
    }
    return file;
}

// Two replacement images, 32 and 64 pixels, whose sizes and fillers differ from every stub image,
// and two version fields as key=value text; a field that is refused fails the calling test through
// EXPECT_TRUE.
StubResourceChanges Changes()
{
    StubResourceChanges changes;
    changes.icon.resize(2);
    changes.icon[0].width = changes.icon[0].height = 32;
    changes.icon[0].data = Bytes(300, 0xA1);
    changes.icon[1].width = changes.icon[1].height = 64;
    changes.icon[1].data = Bytes(700, 0xB2);
    std::string error;
    EXPECT_TRUE(AddVersionField("FileDescription=Demo", changes.version, error));
    EXPECT_TRUE(AddVersionField("FileVersion=1.2.3.4", changes.version, error));
    return changes;
}

// Returns the first leaf whose type and name are both numeric and equal to type and id, whatever
// its language; string names never match, and null means no such leaf.
const ResourceLeaf* Find(const std::vector<ResourceLeaf>& leaves, uint16_t type, uint16_t id)
{
    for (const ResourceLeaf& leaf : leaves) {
        if (!leaf.type.isString && leaf.type.id == type && !leaf.name.isString &&
            leaf.name.id == id)
            return &leaf;
    }
    return nullptr;
}

TEST(ResourceTree, WrittenTreeReadsBackSorted)
{
    // Reversed input means a writer that kept the given order would fail the sort checks below.
    std::vector<ResourceLeaf> leaves = StubLeaves();
    std::reverse(leaves.begin(), leaves.end());
    const Bytes section = BuildResourceSection(leaves, 0x5000);
    std::vector<ResourceLeaf> read;
    std::string error;
    ASSERT_TRUE(ReadResourceTree(section, 0x5000, read, error)) << error;
    ASSERT_EQ(read.size(), leaves.size());
    // Named types first, then ids ascending; in a type, names before ids.
    const std::vector<std::pair<int, int>> order = {{-1, -1},  {-1, 5},   {3, 1},  {3, 2}, {3, 3},
                                                    {14, 102}, {14, 106}, {16, 1}, {24, 1}};
    // -1 stands for a string name; 3, 14, 16 and 24 are the standard icon, icon group, version and
    // manifest type ids. Each leaf read back is then matched to its input by type and name to
    // compare what sorting cannot show.
    for (size_t i = 0; i < read.size(); ++i) {
        const ResourceLeaf& leaf = read[i];
        EXPECT_EQ(leaf.type.isString ? -1 : leaf.type.id, order[i].first) << i;
        EXPECT_EQ(leaf.name.isString ? -1 : leaf.name.id, order[i].second) << i;
        auto original = std::find_if(leaves.begin(), leaves.end(), [&](const ResourceLeaf& l) {
            return l.type == leaf.type && l.name == leaf.name;
        });
        ASSERT_NE(original, leaves.end()) << i;
        EXPECT_EQ(leaf.language, original->language) << i;
        EXPECT_EQ(leaf.codePage, original->codePage) << i;
        EXPECT_EQ(leaf.data, original->data) << i;
    }
    // The sort checks treat every string name alike, so the text of the first type and name is
    // checked separately.
    EXPECT_EQ(read[0].type.text, u"BLOB");
    EXPECT_EQ(read[0].name.text, u"FIRST");
    // The root: one named type, four ids.
    EXPECT_EQ(Get16(section, 12), 1);
    EXPECT_EQ(Get16(section, 14), 4);
}

TEST(ResourceTree, DamagedDirectoriesAreRefused)
{
    // A single leaf gives the smallest three-level tree: each directory is a 16-byte header, with
    // the named and id entry counts at 12 and 14, followed by 8-byte entries of name or id and
    // then an offset whose high bit marks a subdirectory rather than a data entry.
    const Bytes good =
        BuildResourceSection({Leaf(ResourceId(3), ResourceId(1), 0, Bytes(8, 1))}, 0x2000);
    // Root at 0, its entry at 16; the type table at 24, its entry at 40; the
    // name table at 48, its entry at 64; the data entry at 72.
    ASSERT_EQ(Get32(good, 20), 0x80000000u | 24);
    ASSERT_EQ(Get32(good, 68), 72u);
    // Each copy changes one field of good: a subdirectory past the end, the type level's entry
    // pointing back at the root, data starting 4 bytes before the section's end but 8 bytes long,
    // data at an RVA below the section's 0x2000, 200 id entries running past the end, a string
    // name at 0x6000, and a type-level entry that points at data.
    Bytes tableOutside = good;
    Set32(tableOutside, 20, 0x80000000u | 0x7000);
    Bytes loop = good;
    Set32(loop, 44, 0x80000000u); // the name level points back at the root
    Bytes dataOutside = good;
    Set32(dataOutside, 72, 0x2000 + static_cast<uint32_t>(good.size()) - 4);
    Bytes dataBelow = good;
    Set32(dataBelow, 72, 0x1000);
    Bytes entriesOutside = good;
    Set16(entriesOutside, 14, 200);
    Bytes nameOutside = good;
    Set32(nameOutside, 16, 0x80000000u | 0x6000);
    Bytes tooShallow = good;
    Set32(tooShallow, 44, 72); // a name that is data already
    Bytes sharedTables = good;
    // 1,000 types all pointing at the same type table.
    sharedTables.resize(8 * 1024, 0);
    const struct {
        const char* what;
        Bytes section;
    } cases[] = {
        {"table outside", tableOutside},     {"tables in a loop", loop},
        {"data outside", dataOutside},       {"data below the section", dataBelow},
        {"entries outside", entriesOutside}, {"name outside", nameOutside},
        {"two levels only", tooShallow},     {"empty section", Bytes()},
    };
    // Each case must fail with an error that says damaged, so a refusal for some other reason
    // still fails the test.
    for (const auto& c : cases) {
        std::vector<ResourceLeaf> leaves;
        std::string error;
        EXPECT_FALSE(ReadResourceTree(c.section, 0x2000, leaves, error)) << c.what;
        EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
    }
    // Shared tables: every root entry names the one type table.
    Set16(sharedTables, 14, 1000);
    // Root entries with ids 1 to 1000 fill bytes 16 to 8016, so the type table sits right after at
    // 8016, its name table 24 bytes later at 8040 and the data entry at 8064, covering the
    // section's first 8 bytes. Every offset is in bounds, and the error must mention sharing.
    for (size_t i = 0; i < 1000; ++i) {
        Set32(sharedTables, 16 + 8 * i, static_cast<uint32_t>(i + 1));
        Set32(sharedTables, 20 + 8 * i, 0x80000000u | 8016);
    }
    Set16(sharedTables, 8016 + 14, 1);
    Set32(sharedTables, 8016 + 16, 1);
    Set32(sharedTables, 8016 + 20, 0x80000000u | 8040);
    Set16(sharedTables, 8040 + 14, 1);
    Set32(sharedTables, 8040 + 20, 8064);
    Set32(sharedTables, 8064, 0x2000);
    Set32(sharedTables, 8064 + 4, 8);
    std::vector<ResourceLeaf> leaves;
    std::string error;
    EXPECT_FALSE(ReadResourceTree(sharedTables, 0x2000, leaves, error));
    EXPECT_NE(error.find("shared"), std::string::npos) << error;
}

// Bits of variant: 1 picks PE32+, 2 a nonzero checksum, 4 a relocation section after the
// resources, so all eight combinations run.
TEST(StubResources, IconAndVersionReplaceTheirResources)
{
    for (int variant = 0; variant < 8; ++variant) {
        {
            const bool plus = variant & 1, relocated = variant & 4;
            const uint32_t checksum = variant & 2 ? 0x1234 : 0;
            SCOPED_TRACE(std::string(plus ? "PE32+" : "PE32") + " checksum " +
                         std::to_string(checksum) + (relocated ? " with relocations" : ""));
            // Resources follow the code here, the layout ApplyStubResources accepts; refused
            // layouts are in StubsThatCannotTakeThemAreRefused.
            const Bytes stub = Program({plus, false, checksum, relocated}, StubLeaves());
            PeImage before;
            std::string error;
            ASSERT_TRUE(ReadPeImage(stub, before, error)) << error;
            Bytes out;
            ASSERT_TRUE(ApplyStubResources(stub, Changes(), out, error)) << error;

            PeImage image;
            ASSERT_TRUE(ReadPeImage(out, image, error)) << error;
            ASSERT_EQ(image.sections.size(), relocated ? 3u : 2u);
            const PeSection& rsrc = image.sections[1];
            // imageEnd and fileEnd start at the end of .rsrc and move to the end of .reloc when it
            // exists, so the size checks below always test the last section.
            uint32_t imageEnd = rsrc.virtualAddress + rsrc.virtualSize;
            uint64_t fileEnd = size_t(rsrc.rawOffset) + rsrc.rawSize;
            if (relocated) {
                // The relocations follow the grown resources, unchanged.
                const PeSection& reloc = image.sections[2];
                EXPECT_EQ(reloc.virtualAddress, AlignUp(imageEnd, 0x1000));
                EXPECT_EQ(reloc.rawOffset, fileEnd);
                EXPECT_EQ(reloc.virtualSize, 12u);
                // The last 0x200 bytes of both files are the relocation data, which must be moved
                // but not changed.
                EXPECT_TRUE(std::equal(stub.end() - 0x200, stub.end(), out.end() - 0x200));
                uint32_t relocRva, relocSize;
                ReadDirectory(out, image, kRelocationDirectory, relocRva, relocSize);
                EXPECT_EQ(relocRva, reloc.virtualAddress);
                EXPECT_EQ(relocSize, 12u);
                imageEnd = reloc.virtualAddress + reloc.rawSize;
                fileEnd = size_t(reloc.rawOffset) + reloc.rawSize;
            }
            EXPECT_EQ(rsrc.name, ".rsrc");
            // The resources are rewritten in place: same RVA and file offset, with the raw size a
            // multiple of the file alignment and less than one alignment unit of padding.
            EXPECT_EQ(rsrc.virtualAddress, before.sections[1].virtualAddress);
            EXPECT_EQ(rsrc.rawOffset, before.sections[1].rawOffset);
            EXPECT_EQ(rsrc.rawSize % image.fileAlignment, 0u);
            EXPECT_GE(rsrc.rawSize, rsrc.virtualSize);
            EXPECT_LT(rsrc.rawSize - rsrc.virtualSize, image.fileAlignment);
            EXPECT_EQ(out.size(), fileEnd);
            EXPECT_EQ(image.sizeOfImage, AlignUp(imageEnd, 0x1000));
            uint32_t rva, size;
            ReadDirectory(out, image, kResourceDirectory, rva, size);
            EXPECT_EQ(rva, rsrc.virtualAddress);
            EXPECT_EQ(size, rsrc.virtualSize);
            // For example, if the raw size grows from 0x400 to 0x800, the initialised data size
            // must grow by exactly 0x400.
            EXPECT_EQ(Get32(out, image.InitializedDataAt()),
                      Get32(stub, before.InitializedDataAt()) + rsrc.rawSize -
                          before.sections[1].rawSize);
            // A checksum is recomputed only when the stub had one; zero stays zero.
            EXPECT_EQ(image.checksum,
                      checksum == 0 ? 0 : ComputePeChecksum(out, image.ChecksumAt()));
            // The code is untouched.
            EXPECT_TRUE(
                std::equal(stub.begin() + 0x400, stub.begin() + 0x600, out.begin() + 0x400));

            std::vector<ResourceLeaf> leaves;
            // The slice is bounded by the directory's size, not the raw size, so the padding is
            // not read as part of the tree.
            const Bytes section(out.begin() + rsrc.rawOffset, out.begin() + rsrc.rawOffset + size);
            ASSERT_TRUE(ReadResourceTree(section, rva, leaves, error)) << error;
            // Icon group 102 is the one replaced; it keeps its language, and its ids lead to the
            // two new images in the order Changes gives them.
            const ResourceLeaf* group = Find(leaves, kTypeGroupIcon, 102);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(group->language, 0x040C);
            std::vector<uint16_t> ids;
            ASSERT_TRUE(IconGroupIds(group->data, ids));
            ASSERT_EQ(ids.size(), 2u);
            const StubResourceChanges changes = Changes();
            for (size_t i = 0; i < 2; ++i) {
                const ResourceLeaf* icon = Find(leaves, kTypeIcon, ids[i]);
                ASSERT_NE(icon, nullptr) << ids[i];
                EXPECT_EQ(icon->data, changes.icon[i].data) << i;
                EXPECT_EQ(icon->language, 0x040C);
            }
            // The replace icon keeps its image; the old two images are gone.
            const ResourceLeaf* other = Find(leaves, kTypeGroupIcon, 106);
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->data, GroupOf({3}));
            ASSERT_NE(Find(leaves, kTypeIcon, 3), nullptr);
            EXPECT_EQ(Find(leaves, kTypeIcon, 3)->data, Bytes(48, 0x33));
            EXPECT_EQ(std::count_if(
                          leaves.begin(), leaves.end(),
                          [](const ResourceLeaf& l) { return l.type == ResourceId(kTypeIcon); }),
                      3);
            // One version resource, in the stub's language.
            EXPECT_EQ(std::count_if(
                          leaves.begin(), leaves.end(),
                          [](const ResourceLeaf& l) { return l.type == ResourceId(kTypeVersion); }),
                      1);
            // The new version resource takes 0x040C, the icon group's language, not the 0x0409 of
            // the version leaf it replaces.
            const ResourceLeaf* version = Find(leaves, kTypeVersion, 1);
            ASSERT_NE(version, nullptr);
            EXPECT_EQ(version->language, 0x040C);
            Bytes expected;
            ASSERT_TRUE(BuildVersionResource(changes.version, expected, error));
            EXPECT_EQ(version->data, expected);
            // Everything else is carried over.
            // Two images out, two in; one version resource for another.
            EXPECT_EQ(leaves.size(), StubLeaves().size());
            // The manifest leaf (type 24) is carried over unchanged.
            ASSERT_NE(Find(leaves, 24, 1), nullptr);
            EXPECT_EQ(Find(leaves, 24, 1)->data, Bytes(33, 'm'));
            // Named types sort first, so the BLOB type must still head the list.
            EXPECT_EQ(leaves[0].type.text, u"BLOB");
        }
    }
}

TEST(StubResources, OnlyTheVersionChanges)
{
    const Bytes stub = Program({}, StubLeaves());
    StubResourceChanges changes = Changes();
    // With no images given, icon group 102 and its images must stay exactly as the stub had them.
    changes.icon.clear();
    Bytes out;
    std::string error;
    ASSERT_TRUE(ApplyStubResources(stub, changes, out, error)) << error;
    PeImage image;
    ASSERT_TRUE(ReadPeImage(out, image, error));
    const PeSection& rsrc = image.sections[1];
    std::vector<ResourceLeaf> leaves;
    ASSERT_TRUE(ReadResourceTree(Bytes(out.begin() + rsrc.rawOffset, out.end()),
                                 rsrc.virtualAddress, leaves, error));
    ASSERT_NE(Find(leaves, kTypeGroupIcon, 102), nullptr);
    EXPECT_EQ(Find(leaves, kTypeGroupIcon, 102)->data, GroupOf({1, 2}));
    EXPECT_EQ(Find(leaves, kTypeIcon, 1)->data, Bytes(40, 0x11));
}

TEST(StubResources, StubsThatCannotTakeThemAreRefused)
{
    // Sixteen bytes after the last section make a file that the rewrite would have to move or
    // drop.
    Bytes trailing = Program({}, StubLeaves());
    trailing.insert(trailing.end(), 16, 0);
    Bytes noResources = Program({}, StubLeaves());
    PeImage image;
    std::string error;
    ASSERT_TRUE(ReadPeImage(noResources, image, error));
    // image was read from the default layout; every stub here uses the same PE32 headers, so its
    // DirectoryAt offsets fit the other copies too.
    Set32(noResources, image.DirectoryAt(kResourceDirectory), 0);
    Bytes notSectionStart = Program({}, StubLeaves());
    Set32(notSectionStart, image.DirectoryAt(kResourceDirectory), kOtherRva + 16);
    std::vector<ResourceLeaf> withoutIcons = StubLeaves();
    withoutIcons.erase(
        std::remove_if(withoutIcons.begin(), withoutIcons.end(),
                       [](const ResourceLeaf& l) { return l.type == ResourceId(kTypeGroupIcon); }),
        withoutIcons.end());
    Bytes damaged = Program({}, StubLeaves());
    // 0x600 is where .rsrc's data starts in the default layout; +20 is the root's first entry's
    // offset, sent far past the section.
    Set32(damaged, 0x600 + 20, 0x80000000u | 0x7FFF0);
    // The section after the resources is not the relocation directory's.
    Bytes otherAfter = Program({false, false, 0, true}, StubLeaves());
    // With the relocation directory cleared, the third section is no longer the relocation data
    // and has to count as an ordinary section after the resources.
    Set32(otherAfter, image.DirectoryAt(kRelocationDirectory), 0);
    Bytes notPe = Program({}, StubLeaves());
    // 0x81 is the second byte of the PE signature at 0x80.
    notPe[0x81] = 'X';
    const struct {
        const char* what;
        Bytes stub;
        const char* message;
    } cases[] = {
        {"resources before the code", Program({false, true, 0}, StubLeaves()),
         "not its last section (.text"},
        {"data after the resources", trailing, "data after its last section"},
        {"no resources", noResources, "no resources"},
        {"directory inside a section", notSectionStart, "does not start a section"},
        {"no icon group", Program({}, withoutIcons), "no icon to replace"},
        {"damaged directory", damaged, "damaged"},
        {"not a program", notPe, "no PE header"},
        {"relocations into the resources",
         Program({false, false, 0, true, kOtherRva}, StubLeaves()),
         "relocations patch its resources"},
        {"another section after the resources", otherAfter, "not its last section (.reloc"},
    };
    // Each refusal must carry its own message, so that a stub refused for another reason still
    // fails.
    for (const auto& c : cases) {
        Bytes out;
        EXPECT_FALSE(ApplyStubResources(c.stub, Changes(), out, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// The checksum adds 16-bit little-endian words, folds each carry back in, counts the four checksum
// bytes as zero and adds the file length. For "all ones": 0xFFFF + 0xFFFF = 0x1FFFE folds to
// 0xFFFF, a third word folds to 0xFFFF again, plus 6.
TEST(PeChecksum, WordsFoldedPlusLength)
{
    const struct {
        const char* what;
        Bytes bytes;
        size_t checksumAt;
        uint32_t expected;
    } cases[] = {
        {"odd length", {0x01, 0x02, 0x03}, 100, 0x0201 + 0x0003 + 3},
        {"carry folded", {0xFF, 0xFF, 0x02, 0x00}, 100, 0x0002 + 4},
        {"field counted as zero", {0x01, 0x00, 0xAA, 0xBB, 0xCC, 0xDD, 0x05, 0x00}, 2, 6 + 8},
        {"all ones", Bytes(6, 0xFF), 100, 0xFFFF + 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputePeChecksum(c.bytes, c.checksumAt), c.expected) << c.what;
        // The same in pieces of odd sizes, as the file is read.
        PeChecksum pieces(c.checksumAt);
        // Pieces of 3 bytes split words across calls, so PeChecksum must carry the odd byte from
        // one Add to the next.
        for (size_t at = 0; at < c.bytes.size(); at += 3)
            pieces.Add(c.bytes.data() + at, std::min<size_t>(3, c.bytes.size() - at));
        EXPECT_EQ(pieces.Finish(), c.expected) << c.what;
    }
}

TEST(StubScan, ArchiveFoundWithinTheReadersSteps)
{
    Bytes plain(60000, 0x20);
    Bytes decoy = plain;
    // These six bytes at offset 1000 make a decoy the scan would take for the archive, so the
    // archive after it could not be found.
    const uint8_t signature[] = {'M', 'V', 0x01, 0x02, 0x01, 0x00};
    std::copy(signature, signature + 6, decoy.begin() + 1000);
    Bytes bigVersion = decoy;
    // Changing the decoy's sixth byte, a version large enough that the scan passes over it, makes
    // the stub usable again.
    bigVersion[1005] = 0x12;
    Bytes nearLimit(kScanStepLimit - 1, 0x20);
    // Under the limit in length, but the leading 100 'M' bytes cost the scan extra steps and push
    // it past kScanStepLimit.
    Bytes manyMs(kScanStepLimit - 100, 0x20);
    std::fill(manyMs.begin(), manyMs.begin() + 100, 'M');
    const struct {
        const char* what;
        Bytes stub;
        bool findable;
    } cases[] = {
        {"plain", plain, true},
        {"decoy with version 1", decoy, false},
        {"signature with a large version", bigVersion, true},
        {"one byte under the limit", nearLimit, true},
        {"at the limit", Bytes(kScanStepLimit, 0x20), false},
        {"under the limit in bytes, not in steps", manyMs, false},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ArchiveFindableAfter(c.stub, error), c.findable) << c.what << ": " << error;
    }
}

} // namespace
