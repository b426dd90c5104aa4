// The configuration string that an archive comment may carry for the
// self-extractor: "@@" and up to six fields separated by "|" (automatic mode,
// destination, window title, about text, command, question). Applied once,
// when the main dialog opens; the run step uses the command and question.
#pragma once

#include <cstdint>

#include "pathutil/pathutil.h"

enum {
    kTitleSize = 128,
    kQuestionSize = 128,
    kConfigurationSlots = 10,
};

// What the configuration may change; the main dialog keeps these as its own
// members (the window title is handed to the main window instead).
struct DialogSettings {
    int32_t automatic = 0;
    char sourcePath[kPathSize] = {};
    char destination[kPathSize] = {};
    char command[kPathSize] = {};
    char question[kQuestionSize] = {};
    char aboutText[kPathSize] = {};
    int32_t runAfter = 0;
};

// Present, longer than three characters and starting with "@@".
bool IsConfigurationString(const char* comment);

// Splits `text` at "|" the way strtok does: runs of separators produce no
// empty field. Fields are cut at kPathSize - 1 bytes; fields after
// `maxFields` are dropped. Returns the number of fields stored.
int SplitConfigurationFields(const char* text, char (*fields)[kPathSize], int maxFields);

// Applies `comment` (already recognised by IsConfigurationString) to the
// settings and to `title` (kTitleSize bytes). `settings.destination` must
// hold the program's folder: "{DEFAULT}" stands for it. With fewer than four
// fields nothing changes.
void ApplyConfiguration(DialogSettings& settings, const char* comment, char* title);

// The command line of the run step, in kCommandLineSize bytes: the program,
// quoted, as the destination folder, a backslash unless it already ends in
// one, and the command's program part (a quoted part, or the shortest run of
// its words that names a file in the destination, or its first word), with
// ".exe" when only that name with ".exe" added is a file; then the rest of
// the command. A folder names no program. Without a destination the command
// as it stands.
// False (and an empty line) when it does not fit: a cut line could start
// another program.
enum { kCommandLineSize = 2 * kPathSize + 4 };
bool BuildCommandLine(char* commandLine, const char* destination, const char* command);

// The text of the "Open File Error" box for the platform's error code.
const char* OpenFileErrorText(uint32_t errorCode);
