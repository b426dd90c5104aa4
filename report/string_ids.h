// The symbols of the program's messages; their numbers and texts are in the
// one table of resources/strings.h.
#pragma once

#include "resources/strings.h"

#define MRV_STRING_ID(symbol, id, where, french, english) symbol = id,
enum StringId { MRV_STRING_TABLE(MRV_STRING_ID) };
#undef MRV_STRING_ID
