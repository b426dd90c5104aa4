// The reader's side of the scrambling. The key is derived once per run from
// the password the run was given (always the empty one in the program) and
// kept across volume switches.
#include "archive/archive_reader.h"
#include "archive/scramble.h"

void ArchiveReader::DeriveScrambleKey()
{
    DeriveKeyFromPassword(password, sizeof password, scrambleKey);
}

void ArchiveReader::Unscramble(uint8_t* chunk, uint32_t length)
{
    UnscrambleChunk(scrambleKey, chunk, length);
}
