#include "tools/mrvpack/name_collisions.h"

#include <map>
#include <set>

#include "tools/codepage/code_page.h"

namespace {

// The name as Windows compares it: ASCII letters of single-byte characters
// folded (a trail byte 0x41-0x5A is not a letter); and where its separators
// are (a trail byte 0x5C is not one).
std::string ComparisonKey(const std::string& stored, unsigned codePage,
                          std::vector<size_t>& separators)
{
    std::string key = stored;
    for (size_t i = 0; i < key.size();) {
        size_t length = StoredCharacterLength(codePage, key.data() + i, key.size() - i);
        if (length > 1) {
            i += length;
            continue;
        }
        if (key[i] >= 'A' && key[i] <= 'Z')
            key[i] = static_cast<char>(key[i] - 'A' + 'a');
        else if (key[i] == '\\')
            separators.push_back(i);
        ++i;
    }
    return key;
}

} // namespace

std::vector<NameCollision> FindNameCollisions(const std::vector<SourceItem>& items,
                                              unsigned codePage)
{
    std::vector<NameCollision> found;
    std::map<std::string, const SourceItem*> seen;
    std::set<std::string> collided;
    for (const SourceItem& item : items) {
        if (item.storedName.empty())
            continue;
        std::vector<size_t> separators;
        std::string key = ComparisonKey(item.storedName, codePage, separators);
        auto earlier = seen.find(key);
        if (earlier == seen.end()) {
            seen.emplace(key, &item);
            continue;
        }
        // Folders come before their contents: a colliding folder is known by now.
        bool insideCollided = false;
        for (size_t end : separators)
            insideCollided = insideCollided || collided.count(key.substr(0, end)) != 0;
        collided.insert(key);
        if (!insideCollided)
            found.push_back(
                {earlier->second, &item, earlier->second->storedName == item.storedName});
    }
    return found;
}
