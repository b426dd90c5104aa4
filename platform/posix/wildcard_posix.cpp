#include "platform/posix/wildcard_posix.h"

static char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool HasWildcards(const char* name)
{
    for (const char* p = name; *p != '\0'; ++p) {
        if (*p == '*' || *p == '?')
            return true;
    }
    return false;
}

bool MatchesWildcards(const char* pattern, const char* name)
{
    // Greedy match with one backtrack point: the position after the latest
    // star and the name position it is currently taken to cover up to.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = ++pattern;
            resume = name;
        } else if (*pattern == '?' || (*pattern != '\0' && FoldCase(*pattern) == FoldCase(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}
