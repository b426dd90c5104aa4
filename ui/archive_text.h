// The texts an archive brings (its entries' names, its comment) in the code
// page this process speaks: UTF-8 where the manifest's setting is honoured,
// the legacy ANSI code page elsewhere. An archive records the code page of
// its texts; one that records none was written in the legacy ANSI code page,
// as every archive made before the record was.
#pragma once

#include <windows.h>

#include <cstdint>

#include "extract/extract_all.h"

// The code page of an archive's texts: `recorded`, else the system's legacy
// ANSI code page (which a UTF-8 process's GetACP no longer tells).
UINT ArchiveTextCodePage(uint32_t recorded);

// `length` bytes of text in `codePage`, in the process's code page, into
// `out` (`size` bytes, its terminating zero included). Nothing is guessed:
// a byte sequence not valid in `codePage`, or a character the process's
// code page has no exact form for, fails the whole text.
NameConversion ConvertArchiveText(UINT codePage, const char* text, int length, char* out, int size);

// The self-extractor's EntryNameConverter.
NameConversion ConvertStoredName(uint32_t namesCodePage, const char* stored, char* name,
                                 uint32_t size);
