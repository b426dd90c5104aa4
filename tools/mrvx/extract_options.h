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
    unsigned codePage = 1252; // of the names in the archive
    bool quiet = false;
    bool showHelp = false;
    bool showVersion = false;
};

bool ParseExtractArguments(int argc, char** argv, ExtractOptions& options, std::string& error);
extern const char* const kExtractUsage;
