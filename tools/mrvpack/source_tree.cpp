/*
 * Turns command-line inputs into a flat list of items to store. Each input is walked depth first
 * by Walker::Add. For every entry it applies the exclude patterns, converts the name to the
 * archive's code page, inspects the entry, checks the name length, and then recurses into folders.
 * The stack of open folder identities is shared across that recursion and is used to refuse links
 * that lead back into an ancestor. CollectSources decides for each input whether the folder itself
 * or only its contents is stored.
 */
#include "tools/mrvpack/source_tree.h"

#include <algorithm>

#include "tools/mrvpack/exclude_pattern.h"

namespace {

// The reader keeps names in 260-byte buffers and leaves longer ones nameless.
const size_t kMaxStoredName = 259;

// Holds a stack (openFolders) with the device and inode of each folder on the current recursion
// path.
struct Walker {
    std::vector<SourceItem>& items;
    const WarningSink& warn;
    const NameRules& rules;
    std::vector<std::string>* unrepresentable;
    std::vector<std::pair<uint64_t, uint64_t>> openFolders;

    bool Excluded(const std::string& localName) const
    {
        // The pattern is matched against the local, backslash-joined name, not the native path.
        for (const std::string& pattern : rules.excludes) {
            if (MatchesPattern(pattern, localName))
                return true;
        }
        return false;
    }

    // The name in the archive's code page; false (and the path listed) when
    // the code page has no form for it.
    bool StoredForm(const std::string& localName, const std::string& nativePath,
                    std::string& stored)
    {
        if (LocalToStored(rules.codePage, localName, stored))
            return true;
        // With a list, the caller collects every such path to refuse the archive. Without one, the
        // item is dropped with a warning only.
        if (unrepresentable != nullptr)
            unrepresentable->push_back(nativePath);
        else
            warn("skipped " + nativePath + ": code page " + std::to_string(rules.codePage) +
                 " has no form for its name");
        return false;
    }

    bool NameIsStorable(const std::string& name, const std::string& nativePath)
    {
#ifndef _WIN32
        // A backslash inside a POSIX name would become a separator.
        if (name.find('\\') != std::string::npos) {
            warn("skipped " + nativePath + ": its name contains a backslash");
            return false;
        }
#endif
        (void)name;
        (void)nativePath;
        return true;
    }

    void Add(const std::string& nativePath, const std::string& localName, bool storeItself)
    {
        // When storeItself is false (the root of a contents-only input), exclusion, name
        // conversion and the length limit are all skipped and the folder itself is not added.
        if (storeItself && Excluded(localName))
            return;
        std::string storedName;
        if (storeItself && !StoredForm(localName, nativePath, storedName))
            return;
        SourceItem item;
        std::string error;
        // Inspection runs after the cheap name checks, so excluded names never touch the file
        // system.
        if (!InspectPath(nativePath, item, error)) {
            warn("skipped " + nativePath + ": " + error);
            return;
        }
        if (storeItself && storedName.size() > kMaxStoredName) {
            warn("skipped " + nativePath + ": its stored name is longer than 259 bytes");
            return;
        }
        item.nativePath = nativePath;
        item.storedName = storedName;
        item.localName = localName;
        if (!item.isDirectory) {
            if (storeItself)
                items.push_back(item);
            return;
        }
        std::pair<uint64_t, uint64_t> identity(item.device, item.inode);
        // Only items reached through a link are checked. A plain subfolder cannot lead back into
        // its own ancestors.
        if (item.followed &&
            std::find(openFolders.begin(), openFolders.end(), identity) != openFolders.end()) {
            warn("skipped " + nativePath + ": a link back into a folder being packed");
            return;
        }
        std::vector<std::string> names;
        if (!ListFolder(nativePath, names, error)) {
            warn("skipped " + nativePath + ": " + error);
            return;
        }
        // The folder is added before its children, which keeps every folder ahead of its contents
        // in `items`.
        if (storeItself)
            items.push_back(item);
        // Byte-wise order, so the result does not depend on the order the system lists entries in.
        std::sort(names.begin(), names.end());
        openFolders.push_back(identity);
        std::string folder = nativePath;
        // A path that already ends in a separator, such as "/", gets no second one.
        if (!folder.empty() && !IsNativeSeparator(folder.back()))
            folder += kNativeSeparator;
        for (const std::string& name : names) {
            if (!NameIsStorable(name, folder + name))
                continue;
            // Stored names always join with a backslash, whatever the native separator is.
            std::string childName = localName.empty() ? name : localName + "\\" + name;
            Add(folder + name, childName, true);
        }
        openFolders.pop_back();
    }
};

} // namespace

bool CollectSources(const std::vector<std::string>& inputs, std::vector<SourceItem>& items,
                    const WarningSink& warn, const NameRules& rules,
                    std::vector<std::string>* unrepresentable)
{
    Walker walker{items, warn, rules, unrepresentable, {}};
    size_t usable = 0;
    for (const std::string& input : inputs) {
        size_t before = items.size();
        std::string path = input;
        bool contentsOnly =
            path == "." || path == ".." || (path.size() > 1 && IsNativeSeparator(path.back()));
        // Trailing separators are stripped, but a lone "/" is kept.
        while (path.size() > 1 && IsNativeSeparator(path.back()))
            path.pop_back();
        size_t cut = path.size();
        // Stops at a separator or a drive colon. For example, "docs/a" gives the base "a", while
        // "C:" gives an empty base and so is treated as contents only.
        while (cut > 0 && !IsNativeSeparator(path[cut - 1]) && path[cut - 1] != ':')
            --cut;
        std::string base = path.substr(cut);
        if (base.empty() || base == "." || base == "..")
            contentsOnly = true;
        if (!contentsOnly && !walker.NameIsStorable(base, path))
            continue;
        walker.Add(path, contentsOnly ? std::string() : base, !contentsOnly);
        // A folder given for its contents counts even when it is empty.
        SourceItem probe;
        std::string error;
        // An input counts if it added items, or if it is a contents-only path that at least
        // exists.
        if (items.size() != before || (contentsOnly && InspectPath(path, probe, error)))
            ++usable;
    }
    return usable != 0;
}
