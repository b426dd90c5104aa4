// The names of an archive's entries as this machine shows and makes them:
// converted from the archive's code page (tools/mrvx/names_code_page.h) to
// the local encoding, the bytes without a local form escaped as %XX.
#pragma once

#include <cstdint>
#include <string>

// The code page of the archive this run reads.
void UseArchiveCodePage(unsigned codePage);

// The stored name in the local encoding.
std::string LocalEntryName(const char* stored);

// The same as the core takes it for an extraction (an EntryNameConverter):
// false when the local name does not fit in `size` bytes.
bool ConvertEntryName(const char* stored, char* local, uint32_t size);
