// What goes into the archive: the files and folders named on the command
// line, walked recursively, each with the name it is stored under, its
// attributes and its three times.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/codepage/code_page.h"

enum : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

struct SourceItem {
    std::string nativePath; // as the system names it
    std::string storedName; // relative, backslash-separated, in the archive's code page
    std::string localName;  // the same in the local encoding, for showing and matching
    bool isDirectory = false;
    uint64_t size = 0;
    uint32_t attributes = 0;
    FileTime creationTime = 0;
    FileTime accessTime = 0;
    FileTime writeTime = 0;
    // Tells folders apart when links lead back into a folder being walked.
    uint64_t device = 0;
    uint64_t inode = 0;
    bool followed = false; // reached through a symbolic link or junction
};

typedef std::function<void(const std::string& message)> WarningSink;

// How names are stored: in which code page, and which are left out.
struct NameRules {
    unsigned codePage = kDefaultCodePage;
    // -x patterns, matched against the stored path in its local form; a
    // folder that matches is left out with all it holds.
    std::vector<std::string> excludes;
};

// Each input is stored under its own last name ("docs/a" as "a\..."); an input
// that ends with a separator, or ".", gives its contents only. Items that
// cannot be read, whose names the format cannot hold, or that would loop are
// left out with a warning. A name the code page has no form for is never
// stored another way: its path goes to `unrepresentable` (and the caller
// refuses the whole archive), or, without that list, to a warning. Folders
// come before their contents, names sorted. False when no input could be used
// at all.
bool CollectSources(const std::vector<std::string>& inputs, std::vector<SourceItem>& items,
                    const WarningSink& warn, const NameRules& rules = NameRules(),
                    std::vector<std::string>* unrepresentable = nullptr);

// ---- the system's side (source_tree_posix.cpp, source_tree_win32.cpp) ----
// Follows links. Fills everything but the names.
bool InspectPath(const std::string& nativePath, SourceItem& item, std::string& error);
bool ListFolder(const std::string& nativePath, std::vector<std::string>& names, std::string& error);
bool IsNativeSeparator(char c);
const char kNativeSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif
