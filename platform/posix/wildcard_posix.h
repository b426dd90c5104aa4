// Name matching as a Windows directory search does it: "*" any run of
// characters, "?" any one character, letters compared without case.
#pragma once

bool HasWildcards(const char* name);
bool MatchesWildcards(const char* pattern, const char* name);
