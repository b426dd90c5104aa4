// Undoing the scrambling of an entry's stored bytes. Not built yet: the key
// stays zero and the bytes pass unchanged, so a scrambled entry fails its CRC
// check with the password message.
#include <cstring>

#include "archive/archive_reader.h"

void ArchiveReader::DeriveScrambleKey()
{
    memset(scrambleKey, 0, sizeof scrambleKey);
}

void ArchiveReader::Unscramble(uint8_t*, uint32_t)
{
}
