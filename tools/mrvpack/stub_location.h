// Where mrvpack --sfx finds the self-extractor stub when none is named:
// beside the program (a Windows zip, a build folder), then in the data
// folder of an installed tree, found from the program's own folder so that
// the tree still works after it is moved.
#pragma once

#include <string>
#include <vector>

// The places to look, in order, for a program in `programFolder` (with its
// trailing separator; empty when the folder cannot be told).
std::vector<std::string> StubCandidates(const std::string& programFolder);

// The first candidate that is a file that opens; empty, and `error` naming
// every place looked in, when there is none.
std::string FindStub(const std::vector<std::string>& candidates, std::string& error);
