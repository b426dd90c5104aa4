// The folders one extraction run has made, so that a folder entry gives its
// attributes only to a folder of the run's own: an archive must not make a
// folder the user already had hidden, system or read-only.
#pragma once

#include <cstddef>

class CreatedFolders {
public:
    CreatedFolders() = default;
    ~CreatedFolders();
    CreatedFolders(const CreatedFolders&) = delete;
    CreatedFolders& operator=(const CreatedFolders&) = delete;

    // For MakeDirectoryChain: `self` is the CreatedFolders.
    static void Note(void* self, const char* folder);
    // Whether the run made `folder` (trailing separators aside; names
    // compared as the file system compares them). False after a note could
    // not be kept for want of memory: then no folder counts as the run's.
    bool Holds(const char* folder) const;

private:
    void Add(const char* folder);

    // The folders, each followed by its zero.
    char* text = nullptr;
    size_t used = 0;
    size_t size = 0;
    bool lost = false;
};
