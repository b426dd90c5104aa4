// The names of an archive's entries as this machine shows and makes them:
// converted from the archive's code page (tools/mrvx/names_code_page.h) to
// the local encoding, the bytes without a local form escaped as %XX.
#pragma once

#include <cstdint>
#include <string>

#include "extract/extract_all.h"

// The code page of the archive this run reads.
void UseArchiveCodePage(unsigned codePage);

// The stored name in the local encoding.
std::string LocalEntryName(const char* stored);

// The same as the core takes it for an extraction (an EntryNameConverter);
// the code page is the run's.
NameConversion ConvertEntryName(uint32_t namesCodePage, const char* stored, char* local,
                                uint32_t size);
