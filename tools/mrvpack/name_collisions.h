// Stored names that Windows would take for one file: extracting the second
// replaces the first (Index.html and index.html in /usr/share/doc).
#pragma once

#include <string>
#include <vector>

#include "tools/mrvpack/source_tree.h"

struct NameCollision {
    const SourceItem* first;
    const SourceItem* second;
    bool sameBytes; // equal in the code page, though not on this machine
};

// Pairs of items whose stored names (in `codePage`) are equal, or differ
// only in ASCII case. The contents of two folders that collide are not
// listed again: the folders' pair says it for them.
std::vector<NameCollision> FindNameCollisions(const std::vector<SourceItem>& items,
                                              unsigned codePage);
