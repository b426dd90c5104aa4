// Paths as the core takes them: absolute, with backslashes, within the
// 260-byte buffers of the format's reader.
#pragma once

#include <string>

// False when the path cannot be made absolute or is too long.
bool ToCoreAbsolutePath(const std::string& nativePath, std::string& corePath);
// The destination folder the same way, with the links on the part of it that
// exists resolved: the user chose them, while the core writes through no link
// at all, so that none planted under the destination is ever followed.
bool ToCoreDestinationPath(const std::string& nativePath, std::string& corePath);

// A core path as the user knows it: on POSIX an absolute one (it starts with
// a backslash) with slashes, and the home folder as "~"; anything else, and
// every path on Windows, as it stands.
std::string LocalPathText(const std::string& corePath);
