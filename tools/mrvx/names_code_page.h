// Which code page a run reads the archive's names and comment in.
#pragma once

#include <string>

// `given` (--codepage) when not 0; else the code page the archive's main
// header records; else the legacy default (tools/codepage/code_page.h). An
// archive that cannot be read has no record: the command that follows says
// what is wrong with it.
unsigned NamesCodePage(unsigned given, const std::string& coreArchivePath);
