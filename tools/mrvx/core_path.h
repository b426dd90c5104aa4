// Paths as the core takes them: absolute, with backslashes, within the
// 260-byte buffers of the format's reader.
#pragma once

#include <string>

// False when the path cannot be made absolute or is too long.
bool ToCoreAbsolutePath(const std::string& nativePath, std::string& corePath);
