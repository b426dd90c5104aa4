/*
 * Matches a glob pattern against a stored path by recursive backtracking over whole characters of
 * the local encoding, as LocalCharacterLength sizes them. A run of `*` tries each remaining suffix
 * of the path. `?` takes one character that is not a separator. Any other character must match;
 * either slash matches either slash, and ASCII case folds on Windows.
 */
#include "tools/mrvpack/exclude_pattern.h"

#include "tools/codepage/code_page.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char Folded(char c)
{
#ifdef _WIN32
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
#endif
    return c;
}

// Whole characters of the local encoding are compared, so that no trail
// byte is taken for a separator or a letter.
bool SameCharacter(const char* a, size_t aLength, const char* b, size_t bLength)
{
    if (aLength == 1 && bLength == 1) {
        if (IsSeparator(*a) && IsSeparator(*b))
            return true;
        return Folded(*a) == Folded(*b);
    }
    // Multibyte characters match only byte for byte, with no case folding.
    return std::string(a, aLength) == std::string(b, bLength);
}

bool Match(const char* pattern, const char* path)
{
    while (*pattern != '\0') {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            // A trailing `*` matches whatever is left, separators included.
            if (*pattern == '\0')
                return true;
            // The rest of the pattern is tried at each character boundary, the end included.
            // Example: "*.txt" against "a\b.txt" succeeds at ".txt".
            for (const char* rest = path;; rest += LocalCharacterLength(rest)) {
                if (Match(pattern, rest))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        if (*path == '\0')
            return false;
        size_t pathLength = LocalCharacterLength(path);
        if (*pattern == '?') {
            if (IsSeparator(*path))
                return false;
            ++pattern;
        } else {
            size_t patternLength = LocalCharacterLength(pattern);
            if (!SameCharacter(pattern, patternLength, path, pathLength))
                return false;
            pattern += patternLength;
        }
        path += pathLength;
    }
    // The path must be used up as well: "a*b" does not match "a\bc".
    return *path == '\0';
}

} // namespace

bool MatchesPattern(const std::string& pattern, const std::string& storedPath)
{
    return Match(pattern.c_str(), storedPath.c_str());
}
