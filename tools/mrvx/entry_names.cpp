#include "tools/mrvx/entry_names.h"

#include <cstring>

#include "tools/codepage/code_page.h"

// One archive per run: the code page is the run's, set once by main().
static unsigned archiveCodePage = kDefaultCodePage;

void UseArchiveCodePage(unsigned codePage)
{
    archiveCodePage = codePage;
}

std::string LocalEntryName(const char* stored)
{
    return StoredToLocal(archiveCodePage, stored);
}

NameConversion ConvertEntryName(uint32_t, const char* stored, char* local, uint32_t size)
{
    std::string name = LocalEntryName(stored);
    if (name.size() >= size)
        return NameConversion::TooLong;
    memcpy(local, name.c_str(), name.size() + 1);
    return NameConversion::Converted;
}
