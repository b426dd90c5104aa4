// mrvx's command line: a command letter, options, the archive.
#pragma once

#include <string>

enum class Command { None, List, Test, Extract };
enum class OverwritePolicy { Ask, Always, Never };

struct ExtractOptions {
    Command command = Command::None;
    std::string archive;
    std::string destination = ".";
    OverwritePolicy overwrite = OverwritePolicy::Ask;
    bool absolutePaths = false; // keep stored absolute paths
    bool passwordGiven = false;
    std::string password;
    // Of the names in the archive; 0: as the archive's record says, else the
    // legacy default (tools/mrvx/names_code_page.h).
    unsigned codePage = 0;
    // Threads that decode ahead for x and t; 0: one per processor, 1: the
    // walk decodes everything itself.
    unsigned jobs = 0;
    bool quiet = false;
    bool showHelp = false;
    bool showVersion = false;
};

bool ParseExtractArguments(int argc, char** argv, ExtractOptions& options, std::string& error);
extern const char* const kExtractUsage;
