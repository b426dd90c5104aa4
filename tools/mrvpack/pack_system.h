// The few things of the operating system the packer needs beyond standard C
// files: 64-bit seeks, an atomic replace of the target, a name for the
// half-written file, and the folder the tool itself lives in.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

bool SeekFile(FILE* file, uint64_t offset);
uint64_t TellFile(FILE* file);
// Moves `from` over `to`, replacing a file already there.
bool ReplaceTarget(const std::string& from, const std::string& to, std::string& error);
bool RemoveFile(const std::string& path);
// A name beside `target`, unique to this process, for writing before the rename.
std::string TemporaryNameFor(const std::string& target);
// The folder of the running program, with a trailing separator; empty when
// it cannot be told.
std::string ProgramFolder();
