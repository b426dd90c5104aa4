/*
 * Puts a solid archive's items in coding order and cuts that order into blocks. OrderByType sorts
 * the list in place: folders first in their given order, then files grouped by a case-folded
 * extension key. GroupIntoBlocks then walks the reordered list once and turns it into index ranges
 * with their data sizes. Both functions look only at names, sizes and the block size.
 */
#include "tools/mrvpack/solid_blocks.h"

#include <algorithm>
#include <string>

namespace {

// The extension of the last name component, ASCII letters folded, so that
// "A.TXT" and "b.txt" sort together; empty when there is none.
std::string ExtensionKey(const std::string& storedName)
{
    // Only the last backslash-separated component is searched, so a dot in a folder name does not
    // count.
    size_t nameStart = storedName.find_last_of('\\');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = storedName.rfind('.');
    // A dot that opens the name, as in ".profile", marks no extension.
    if (dot == std::string::npos || dot < nameStart || dot == nameStart)
        return std::string();
    std::string key = storedName.substr(dot + 1);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace

void OrderByType(std::vector<SourceItem>& items)
{
    // Each entry points into `items`, which stays untouched until the final swap, so the pointers
    // remain valid.
    struct Keyed {
        std::string extension;
        const SourceItem* item;
    };
    std::vector<SourceItem> folders;
    std::vector<Keyed> files;
    for (const SourceItem& item : items) {
        if (item.isDirectory)
            folders.push_back(item);
        else
            files.push_back({ExtensionKey(item.storedName), &item});
    }
    // Stable, so files with the same extension and stored name keep their given order.
    std::stable_sort(files.begin(), files.end(), [](const Keyed& a, const Keyed& b) {
        if (a.extension != b.extension)
            return a.extension < b.extension;
        return a.item->storedName < b.item->storedName;
    });
    std::vector<SourceItem> ordered;
    ordered.reserve(items.size());
    ordered.insert(ordered.end(), folders.begin(), folders.end());
    for (const Keyed& file : files)
        ordered.push_back(*file.item);
    items.swap(ordered);
}

std::vector<PackBlock> GroupIntoBlocks(const std::vector<SourceItem>& items, uint64_t blockBytes)
{
    std::vector<PackBlock> blocks;
    PackBlock block;
    for (size_t i = 0; i < items.size(); ++i) {
        uint64_t size = items[i].isDirectory ? 0 : items[i].size;
        // The cut is made only when the block already holds data. For example, with blockBytes 100
        // and sizes 60, 50 and 30, the blocks are [0,1) of 60 bytes and [1,3) of 80. Folders and
        // empty files add 0 and join the current block.
        if (size > 0 && block.bytes > 0 && block.bytes + size > blockBytes) {
            block.end = i;
            blocks.push_back(block);
            block = PackBlock();
            block.first = i;
        }
        block.bytes += size;
    }
    block.end = items.size();
    // Skips an empty trailing block, which happens when `items` is empty.
    if (block.end > block.first)
        blocks.push_back(block);
    return blocks;
}

uint64_t DefaultBlockBytes(uint32_t memoryMiB)
{
    // Twice the model memory, for example 64 MiB gives 128 MiB.
    return static_cast<uint64_t>(memoryMiB) * 2 * 1024 * 1024;
}
