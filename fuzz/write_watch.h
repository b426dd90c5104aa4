// Every call through which the core makes or changes something on the disk
// passes here first (the linker's --wrap sends the platform functions'
// callers to these), anywhere on the disk, not only in the scratch tree: a
// path outside the watched folder stops the run before the disk is touched.
#pragma once

#include <string>

// The folder that writes must stay in, as a native absolute path; its
// ancestors may only be "made" (they exist: the directory chain starts at
// the top).
void WatchWritesUnder(const std::string& nativeFolder);
