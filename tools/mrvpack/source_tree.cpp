#include "tools/mrvpack/source_tree.h"

#include <algorithm>

namespace {

// The reader keeps names in 260-byte buffers and leaves longer ones nameless.
const size_t kMaxStoredName = 259;

struct Walker {
    std::vector<SourceItem>& items;
    const WarningSink& warn;
    std::vector<std::pair<uint64_t, uint64_t>> openFolders;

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

    void Add(const std::string& nativePath, const std::string& storedName, bool storeItself)
    {
        SourceItem item;
        std::string error;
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
        if (!item.isDirectory) {
            if (storeItself)
                items.push_back(item);
            return;
        }
        std::pair<uint64_t, uint64_t> identity(item.device, item.inode);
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
        if (storeItself)
            items.push_back(item);
        std::sort(names.begin(), names.end());
        openFolders.push_back(identity);
        std::string folder = nativePath;
        if (!folder.empty() && !IsNativeSeparator(folder.back()))
            folder += kNativeSeparator;
        for (const std::string& name : names) {
            if (!NameIsStorable(name, folder + name))
                continue;
            std::string childStored = storedName.empty() ? name : storedName + "\\" + name;
            Add(folder + name, childStored, true);
        }
        openFolders.pop_back();
    }
};

} // namespace

bool CollectSources(const std::vector<std::string>& inputs, std::vector<SourceItem>& items,
                    const WarningSink& warn)
{
    Walker walker{items, warn, {}};
    size_t usable = 0;
    for (const std::string& input : inputs) {
        size_t before = items.size();
        std::string path = input;
        bool contentsOnly = path == "." || path == ".." ||
                            (path.size() > 1 && IsNativeSeparator(path.back()));
        while (path.size() > 1 && IsNativeSeparator(path.back()))
            path.pop_back();
        size_t cut = path.size();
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
        if (items.size() != before || (contentsOnly && InspectPath(path, probe, error)))
            ++usable;
    }
    return usable != 0;
}
