/*
 * Holds the English format for each string id and fills one in: EnglishFormat finds an id's format
 * by a linear search of the table, and EnglishMessage walks that format byte by byte, putting in
 * the one argument, the one number and the caller's line break. CoreMessageText passes the id of
 * the French format that matched, so an id with no row here gives an empty message.
 */
#include "tools/mrvx/english_messages.h"

#include <string>

namespace {

// Pairs a string id with its English format; the ids follow the string table's numbering.
struct Wording {
    int id;
    const char* format;
};

// Every id of the string table; a console has no buttons, but the table
// stays whole so that any id the core reports finds its words here.
const Wording kWordings[] = {
    {81, "OK"},
    {82, "This folder already holds a file named '%s'"},
    {83, "This archive spans several volumes: provide volume %i to go on.\nNext volume: %s"},
    {84, "Some files to extract carry a full path.\nUse that path rather than the folder "
         "chosen before?"},
    {85, "Extracting %s"},
    {204, "damaged header"},
    {205, "cannot open %s"},
    {206, "cannot go on reading the file"},
    {208, "%s: CRC error"},
    {209, "the temporary folder %s could not be removed"},
    {212, "out of memory"},
    {219, "Choose a folder to extract the files into"},
    {221, "cannot create the file %s in the destination folder.\nCheck that the destination "
          "is not write-protected."},
    {222, "cannot go on writing the file.\nCheck that the destination is not full."},
    {223, "cannot create the folder %s"},
    {224, "cannot change the attributes of %s"},
    {225, "%s"},
    {226, "%s\nis not an archive"},
    {227, "a file did not come out right.\nWas the password the right one?"},
    {228, "%s would land outside the destination folder: not extracted"},
    {229, "cannot decode %s: it goes on with a model that was never built"},
    {230, "%s names a device or a stream, ends with a dot or a space, or holds a character "
          "no Windows name may hold: not extracted"},
    {231, "name too long, entry passed over: %s"},
    {232, "Command-line options:\n\n/S\tno window and no question; an existing file is kept "
          "(unless /Y)\n/D=folder\tdestination folder: the rest of the line\n/Y\treplace "
          "existing files without asking\n/N\textract only: no program is started\n/?\tthis "
          "list\n\nExit code: 0 success, 1 warning, 2 error."},
    {233, "The extraction is not finished. Do you want to stop it?\nThe file being extracted "
          "stays incomplete; a file it was to replace stays as it was."},
    {234, "name not valid in the archive's code page, entry passed over: %s"},
    {235, "the path %s cannot be written in this system's character set (Windows 10 version 1903 or later is needed): nothing is extracted"},
    {236, "%s is an existing file: no folder is made in its place and the file stays as it "
          "is"},
    {237, "%s names a drive, and this system has none: not extracted"},
    {238, "the program %s was not extracted by this run: it is not started"},
    {239, "the program %s is not inside the destination folder: it is not started"},
};

} // namespace

const char* EnglishFormat(int id)
{
    // The first row with the id wins; the ids in the table are unique, so their order does not
    // matter.
    for (const Wording& wording : kWordings) {
        if (wording.id == id)
            return wording.format;
    }
    return nullptr;
}

std::string EnglishMessage(int id, const std::string& shownArgument, int number,
                           const char* lineBreak)
{
    const char* format = EnglishFormat(id);
    std::string out;
    if (format == nullptr)
        return out;
    // Each %s gets the same shownArgument and each %i or %d the same number; e.g. id 83 with
    // number 2 and argument 'b.mrv' gives 'provide volume 2 to go on.', then lineBreak, then 'Next
    // volume: b.mrv'.
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += shownArgument;
            // Steps onto the letter so that the loop's own increment moves past it.
            ++p;
        } else if (p[0] == '%' && (p[1] == 'i' || p[1] == 'd')) {
            out += std::to_string(number);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (*p == '\n') {
            out += lineBreak;
        } else {
            // Any other byte is copied as it stands, including a '%' before another letter or at
            // the end of the format.
            out += *p;
        }
    }
    return out;
}
