// The packer's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mrvpack/configuration_string.h"
#include "tools/mrvpack/version_info.h"

struct PackOptions {
    std::string output;
    std::vector<std::string> inputs;
    int method = 1;          // 0 stored, 1 compressed
    int order = 6;           // 2..16
    uint32_t memoryMiB = 16; // 1..256
    bool solid = true;       // later entries continue the first one's model
    bool keepOrder = false;  // pack in the order given instead of by type
    unsigned jobs = 0;       // coding threads; 0: one per processor
    uint64_t blockBytes = 0; // input per solid block; 0: by the model memory
    uint64_t volumeSize = 0; // 0: one file
    bool scramble = false;
    std::string password; // the self-extractor reads with the empty one
    bool sfx = false;
    std::string stubPath; // empty: mrvstub.exe beside the tool
    std::string iconPath; // the self-extracting program's own icon (.ico)
    std::vector<VersionField> versionFields;
    bool commentGiven = false;
    std::string comment;
    bool configurationGiven = false;
    ConfigurationFields configuration;
    unsigned codePage = 1252;          // of the stored names
    std::vector<std::string> excludes; // -x patterns
    bool quiet = false;
    bool showHelp = false;
    bool showVersion = false;
};

// False with a reason in `error` when the command line cannot be used.
bool ParsePackArguments(int argc, char** argv, PackOptions& options, std::string& error);
// "100k", "64m", "2g" (powers of 1024) or a plain byte count.
bool ParseSize(const std::string& text, uint64_t& size);
extern const char* const kPackUsage;
