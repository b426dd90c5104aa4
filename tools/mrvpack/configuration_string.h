// The self-extractor's configuration string, built from the packer's
// options: "@@" and six fields separated by "|", and a seventh with the
// installer mode's words ("temp", "wait") when it is asked for. The stub splits the string
// with a tokenizer that drops empty fields, so an empty field would move every
// later one into the wrong place; fields are never empty here.
#pragma once

#include <string>
#include <vector>

struct ConfigurationFields {
    bool automatic = false;  // extract without waiting for the user
    std::string destination; // may hold {TEMP} or {DEFAULT}
    std::string title;       // window title
    std::string about;       // the "about" text
    std::string command;     // started from the destination afterwards
    std::string question;    // asked before the command runs
    // Installer mode: extract into a private temporary folder that goes
    // afterwards (waits too), or only wait for the program and pass its
    // exit code on. Both need --run.
    bool temporary = false, wait = false;
    // Which options were given at all: a given but empty value is refused.
    bool destinationGiven = false, titleGiven = false, aboutGiven = false;
    bool commandGiven = false, questionGiven = false;
};

// Fills what was not given (destination {DEFAULT}, a title and an about
// text) and builds the string. False with a reason in `error` for an empty
// field, a "|" in a field, a field too long for the stub's storage, a
// question without a command, --temp or --wait without a command, or a
// command whose program could lie outside
// the destination (CommandLeavesDestination, output/program_path.h).
bool BuildConfigurationString(const ConfigurationFields& fields, std::string& text,
                              std::string& error);
