#include "tools/mrvx/refused_link.h"

// Junctions and links are not refused on Windows.
std::string TakeRefusedLink()
{
    return std::string();
}
