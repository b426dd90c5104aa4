// The patterns of -x/--exclude, matched as the common archivers match theirs
// against the whole stored path (its local form, "docs\a\b.txt"): `*` stands
// for any run of characters, separators included, `?` for one character
// other than a separator, and a `/` or `\` of the pattern for either
// separator. Windows ignores ASCII case, as its file names do.
#pragma once

#include <string>

bool MatchesPattern(const std::string& pattern, const std::string& storedPath);
