/*
 * Makes a private temporary root holding the chain "a/b/c", the archive path "in.mrv" inside it
 * and an empty destination folder "out" beside that, and the destructor deletes the whole root
 * again. After an extraction, StrayPaths walks the root and lists whatever is neither that chain,
 * the archive, nor something inside the destination. Made reports whether the destination could be
 * created.
 */
#include "fuzz/scratch_tree.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

ScratchTree::ScratchTree()
{
    // /dev/shm keeps a run's many small files off the disk when it exists.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/mrv-fuzz-XXXXXX";
    // mkdtemp fills in the X's in place; on failure root stays empty, Made stays false and the
    // destructor removes nothing.
    if (mkdtemp(&pattern[0]) == nullptr)
        return;
    root = pattern;
    parent = root + "/a/b/c";
    archive = parent + "/in.mrv";
    destination = parent + "/out";
    std::error_code error;
    made = fs::create_directories(destination, error);
}

ScratchTree::~ScratchTree()
{
    if (!root.empty()) {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
}

std::string ScratchTree::CoreForm(std::string path)
{
    // For example, "/tmp/mrv-fuzz-ab12cd/a/b/c/out" becomes "\tmp\mrv-fuzz-ab12cd\a\b\c\out".
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

std::vector<std::string> ScratchTree::StrayPaths() const
{
    std::vector<std::string> stray;
    const std::string inside = destination + "/";
    std::error_code error;
    fs::recursive_directory_iterator it(root, fs::directory_options::none, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        if (path == root + "/a" || path == root + "/a/b" || path == parent || path == archive ||
            path == destination)
            continue;
        // The trailing slash keeps a sibling such as ".../outx" from counting as inside.
        if (path.compare(0, inside.size(), inside) == 0) {
            // Inside the destination nothing needs looking at further down.
            continue;
        }
        stray.push_back(path);
    }
    return stray;
}
