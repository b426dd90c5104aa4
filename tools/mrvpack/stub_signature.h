// Whether a stub already carries an Authenticode signature. The signature
// covers the file as it is: appending an archive after it breaks it, so a
// self-extracting program is signed last, after mrvpack has made it.
#pragma once

#include "tools/writer/archive_writer.h"

enum class StubSignature { Unsigned, Signed, NotAProgram };

// Reads the security entry of the program's data directories (the file
// offset and size of its certificate table).
StubSignature FindStubSignature(const Bytes& stub);
