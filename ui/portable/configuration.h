// The configuration string that an archive comment may carry for the
// self-extractor: "@@" and up to six fields separated by "|" (automatic mode,
// destination, window title, about text, command, question), and a seventh
// with this program's own options, which older stubs pass over. Read straight
// from the comment's bytes, once, when the main dialog opens; the run step
// uses the command and question.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/entry_placement.h"
#include "pathutil/pathutil.h"

enum {
    kTitleSize = 128,
    kQuestionSize = 128,
    kConfigurationFields = 7, // fields after the seventh are ignored
};

// The seventh field's words, separated by blanks; a word not known here is
// passed over, so that a later option does not stop an older stub.
enum RunOption {
    // "temp": extract into a folder this run makes under the temporary
    // folder, and remove it when the run ends, whatever its outcome; it
    // waits for the program as "wait" does.
    kRunInPrivateFolder = 1,
    // "wait": wait for the started program and the processes it starts, and
    // end with its exit code.
    kRunAndWait = 2,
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
    uint8_t runOptions = 0; // RunOption bits
};

// Present, longer than three characters and starting with "@@".
bool IsConfigurationString(const char* comment);

// One field of the configuration string, where it stands in the comment.
struct ConfigurationField {
    const char* start;
    size_t length;
};

// The field at or after *cursor, the way strtok finds it: runs of "|"
// produce no empty field. A field is cut at kPathSize - 1 bytes, on a
// character boundary; *cursor then moves past the whole of it. False when
// no field is left.
bool NextConfigurationField(const char** cursor, ConfigurationField* field);

// The RunOption bits that the seventh field's `length` bytes name.
uint8_t ParseRunOptions(const char* field, size_t length);

// Applies `comment` (already recognised by IsConfigurationString) to the
// settings and to `title` (kTitleSize bytes). `settings.destination` must
// hold the program's folder: "{DEFAULT}" stands for it. With fewer than four
// fields nothing changes.
void ApplyConfiguration(DialogSettings& settings, const char* comment, char* title);

// The about text as the about box shows it: each line feed not already
// after a carriage return gets one. Cut to `size` bytes (at least 1), never
// inside a line end.
enum { kAboutBoxTextSize = 2 * kPathSize };
void AboutBoxText(const char* aboutText, char* shown, size_t size);

// The command line of the run step, in kCommandLineSize bytes: the program,
// quoted, as its path under the destination folder, then the rest of the
// command. The program part is a quoted part, or the shortest run of the
// command's words that names a file in the destination, or its first word;
// with ".exe" when only that name with ".exe" added is a file. A folder
// names no program. Its path is found by PlaceProgram (output/), the rules
// that place an entry's name: ".." and both slashes resolved, and never a
// path outside the destination. `program` (kPathSize bytes, may be null)
// gets the program's path when the line is built, else the program part as
// typed (for the message that names it).
// On any failure the line is empty: a cut line could start another program.
enum { kCommandLineSize = 2 * kPathSize + 4 };
enum CommandLineResult {
    CommandLineBuilt,
    CommandLineTooLong,    // the line, or the program's path, does not fit
    CommandProgramOutside, // the program part names nothing inside the destination
};
CommandLineResult BuildCommandLine(char* commandLine, const char* destination, const char* command,
                                   char* program = nullptr);

// Where the run of the command's program part `length` bytes long (see
// NextProgramRun, output/program_path.h), with ".exe" added when `addExe`,
// lies under the destination: `path` (kPathSize bytes) filled and
// Placement::Write only when inside it (PlaceProgram).
Placement PlaceProgramRun(const char* destination, const char* command, size_t length, bool addExe,
                          char* path);

// The text of the "Open File Error" box for the platform's error code.
const char* OpenFileErrorText(uint32_t errorCode);
