// The record writers shared by the one-file and the multi-volume builds.
#pragma once

#include "tools/writer/archive_writer.h"

// The main header's extra block as written: the "CP" record, then the rest.
Bytes MainExtraBlock(const WriterMainHeader& header);
void PutMainHeader(Bytes& out, const WriterMainHeader& header, bool withComment);
// The entry's flags as written: its own, plus bit 0 when it is scrambled.
uint8_t EntryFlags(const WriterEntry& entry);
// The 38-byte header, the name and the extra field (no stored data).
void PutLocalHeader(Bytes& out, const WriterEntry& entry, uint8_t flags, uint32_t storedSize);
