// Why a file or folder could not be written, when the reason is a symbolic
// link that the system's side refused to go through.
#pragma once

#include <string>

// The path of the link refused by the last writing operation, in the
// system's form, and forgets it; empty when there was none.
std::string TakeRefusedLink();
