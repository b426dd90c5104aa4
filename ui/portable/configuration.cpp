#include "ui/portable/configuration.h"

#include <cstring>

#include "output/program_path.h"
#include "platform/platform.h"

namespace {

// Whether the `length` bytes at `s` hold `sought`. Searches by whole
// characters, so that the trail byte of a double-byte character never
// starts a match.
bool HoldsText(const char* s, size_t length, const char* sought)
{
    const size_t soughtLength = strlen(sought);
    for (const char* p = s; p + soughtLength <= s + length; p = PlatformCharNext(p)) {
        if (strncmp(p, sought, soughtLength) == 0) {
            return true;
        }
    }
    return false;
}

bool HoldsText(const char* s, const char* sought)
{
    return HoldsText(s, strlen(s), sought);
}

// The field's bytes, cut at the buffer.
void CopyField(char* target, size_t size, const ConfigurationField& field)
{
    const size_t length = field.length < size - 1 ? field.length : size - 1;
    memcpy(target, field.start, length);
    target[length] = 0;
}

void ResolveDestination(char* field, const char* programFolder)
{
    if (HoldsText(field, "{TEMP}")) {
        char temp[kPathSize] = {};
        if (!PlatformGetTempPath(temp, sizeof temp)) {
            temp[0] = 0;
        }
        // The marker is assumed to lead the field: whatever stands before it,
        // the first six characters make way for the temporary folder.
        char replaced[kPathSize];
        CopyText(replaced, temp, sizeof replaced);
        const size_t used = strlen(replaced);
        CopyText(replaced + used, strlen(field) > 6 ? field + 6 : "", sizeof replaced - used);
        CopyText(field, replaced, kPathSize);
    }
    if (HoldsText(field, "{DEFAULT}")) {
        CopyText(field, programFolder, kPathSize);
    }
}

} // namespace

uint8_t ParseRunOptions(const char* field, size_t length)
{
    // The bits of each word: a private folder can only go once its program
    // has ended, so "temp" waits too.
    static const char* const kWords[] = {"temp", "wait"};
    static const uint8_t kBits[] = {kRunInPrivateFolder | kRunAndWait, kRunAndWait};
    uint8_t options = 0;
    const char* word = field;
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && field[i] != ' ') {
            continue;
        }
        const size_t wordLength = static_cast<size_t>(field + i - word);
        for (unsigned w = 0; w < sizeof kWords / sizeof kWords[0]; ++w) {
            if (wordLength == strlen(kWords[w]) && memcmp(word, kWords[w], wordLength) == 0) {
                options |= kBits[w];
            }
        }
        word = field + i + 1;
    }
    return options;
}

bool IsConfigurationString(const char* comment)
{
    return comment != nullptr && strlen(comment) > 3 && comment[0] == '@' && comment[1] == '@';
}

bool NextConfigurationField(const char** cursor, ConfigurationField* field)
{
    const char* p = *cursor;
    while (*p == '|') {
        ++p;
    }
    if (*p == 0) {
        *cursor = p;
        return false;
    }
    const char* start = p;
    // Up to the last whole character that fits, so no lone lead byte is left.
    const char* cut = start;
    while (*p != 0 && *p != '|') {
        p = PlatformCharNext(p);
        if (p - start <= kPathSize - 1) {
            cut = p;
        }
    }
    field->start = start;
    field->length = static_cast<size_t>(cut - start);
    *cursor = p;
    return true;
}

void ApplyConfiguration(DialogSettings& settings, const char* comment, char* title)
{
    // Where each field stands in the comment; copied once, into its setting.
    ConfigurationField fields[kConfigurationFields];
    int count = 0;
    const char* cursor = comment + 2;
    while (count < kConfigurationFields && NextConfigurationField(&cursor, &fields[count])) {
        ++count;
    }
    if (count < 4) {
        return;
    }
    if (HoldsText(fields[0].start, fields[0].length, "yes")) {
        settings.automatic = 1;
    }
    char destination[kPathSize];
    CopyField(destination, sizeof destination, fields[1]);
    ResolveDestination(destination, settings.destination);
    CopyText(settings.destination, destination, sizeof settings.destination);
    CopyField(title, kTitleSize, fields[2]);

    CopyField(settings.aboutText, sizeof settings.aboutText, fields[3]);
    settings.command[0] = 0;
    settings.question[0] = 0;
    settings.runAfter = 0;
    settings.runOptions = count >= 7 ? ParseRunOptions(fields[6].start, fields[6].length) : 0;
    if (count >= 5) {
        CopyField(settings.command, sizeof settings.command, fields[4]);
    }
    if (count >= 6) {
        CopyField(settings.question, sizeof settings.question, fields[5]);
        settings.runAfter = 1;
    }
}

void AboutBoxText(const char* aboutText, char* shown, size_t size)
{
    size_t used = 0;
    // Room for a whole line end and the zero at every step.
    for (const char* p = aboutText; *p != 0 && used + 2 < size; ++p) {
        if (*p == '\n' && (p == aboutText || p[-1] != '\r')) {
            shown[used++] = '\r';
        }
        shown[used++] = *p;
    }
    shown[used] = 0;
}

// Appends `text` (its first `length` bytes) at `*used`; false when it does
// not fit, so that no cut command line ever starts another program.
static bool AppendPiece(char* line, size_t* used, const char* text, size_t length)
{
    if (*used + length >= kCommandLineSize) {
        return false;
    }
    memcpy(line + *used, text, length);
    *used += length;
    line[*used] = 0;
    return true;
}

// Added to a program name without an extension, as Windows does.
static const char kProgramExtension[] = ".exe";

// The run as a name of its own, with ".exe" when `addExe`; false when it
// does not fit a path.
static bool ProgramRunName(const char* command, size_t length, bool addExe, char* name)
{
    const size_t extension = addExe ? sizeof kProgramExtension - 1 : 0;
    if (length + extension >= kPathSize) {
        return false;
    }
    memcpy(name, ProgramPartStart(command), length);
    memcpy(name + length, kProgramExtension, extension);
    name[length + extension] = 0;
    return true;
}

Placement PlaceProgramRun(const char* destination, const char* command, size_t length, bool addExe,
                          char* path)
{
    char name[kPathSize];
    path[0] = 0;
    if (!ProgramRunName(command, length, addExe, name)) {
        return Placement::TooLong;
    }
    return PlaceProgram(destination, name, path);
}

// Whether the run names the program's file in the destination: the name as
// it stands, or, when it has no extension, the name with ".exe" added (then
// `*addExe` is set), as Windows looks for the program of a command line. A
// folder names no program. `path` gets the file's path.
static bool NamesProgramFile(const char* destination, const char* command, size_t length,
                             bool* addExe, char* path)
{
    *addExe = false;
    if (PlaceProgramRun(destination, command, length, false, path) == Placement::Write &&
        PlatformIsRegularFile(path)) {
        return true;
    }
    char name[kPathSize];
    if (!ProgramRunName(command, length, false, name) || *FindExtension(name) != 0) {
        return false;
    }
    *addExe = PlaceProgramRun(destination, command, length, true, path) == Placement::Write &&
              PlatformIsRegularFile(path);
    return *addExe;
}

CommandLineResult BuildCommandLine(char* commandLine, const char* destination, const char* command,
                                   char* program)
{
    commandLine[0] = 0;
    char path[kPathSize] = {};
    // Which part of the command names the program: a quoted part, or the
    // shortest run of its words that names a program file in the
    // destination (the rule Windows applies to an unquoted line, kept inside
    // the destination), or else its first word, so that the error names it.
    size_t programLength = 0;
    bool addExe = false;
    bool found = false;
    for (size_t length = NextProgramRun(command, 0); length != 0;
         length = NextProgramRun(command, length)) {
        if (programLength == 0) {
            programLength = length;
        }
        if (NamesProgramFile(destination, command, length, &addExe, path)) {
            programLength = length;
            found = true;
            break;
        }
    }
    CommandLineResult result = CommandLineBuilt;
    if (!found) {
        addExe = false;
        switch (PlaceProgramRun(destination, command, programLength, false, path)) {
        case Placement::Write:
            break;
        case Placement::TooLong:
            result = CommandLineTooLong;
            break;
        default:
            result = CommandProgramOutside;
            break;
        }
    }
    if (program != nullptr) {
        if (result == CommandLineBuilt) {
            CopyText(program, path, kPathSize);
        } else if (!ProgramRunName(command, programLength, false, program)) {
            program[0] = 0;
        }
    }
    if (result != CommandLineBuilt) {
        return result;
    }
    const char* start = ProgramPartStart(command);
    const char* rest = start + programLength;
    if (start != command && *rest == '"') {
        ++rest;
    }
    // Quoted, so that a folder with spaces ("C:\Program Files\...") is never
    // cut into a shorter program name such as C:\Program.exe; an added
    // extension is written out rather than left to the system's search.
    size_t used = 0;
    if (AppendPiece(commandLine, &used, "\"", 1) &&
        AppendPiece(commandLine, &used, path, strlen(path)) &&
        AppendPiece(commandLine, &used, "\"", 1) &&
        AppendPiece(commandLine, &used, rest, strlen(rest))) {
        return CommandLineBuilt;
    }
    commandLine[0] = 0;
    return CommandLineTooLong;
}

const char* OpenFileErrorText(uint32_t errorCode)
{
    switch (errorCode) {
    case 2:
        return "The file does not exist.";
    case 5:
        return "Access denied.";
    case 193:
        return "The file has a bad format.";
    case 1006:
        return "Invalid file.";
    case 1392:
        return "The file is corrupt.";
    default:
        return "Unable to create process";
    }
}
