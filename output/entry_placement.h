// Where one entry goes: its name, as the stored-path answer left it, checked
// and joined to the destination folder. The extraction asks this once per
// entry, before any folder or file is made for it.
#pragma once

// The refusals follow LeavesDestination in this order: the extraction target
// words them from a table.
enum class Placement {
    Write,             // the output path is where the entry goes
    DestinationItself, // a folder entry that names the destination ("." or "a\.."): nothing
                       // of the user's folder is changed
    LeavesDestination, // refused: it would land outside the destination, or on another machine
    UnsafeName,        // refused: a device, a stream, a name Windows would trim, or a
                       // character no Windows name may hold
    NoSuchDrive,       // refused: a drive letter where the destination has no drive (mrvx on
                       // Linux with --absolute): it would go neither where it points nor
                       // under the destination
    TooLong,           // refused: the joined path does not fit a path buffer
};

// Fills `outputPath` (kPathSize bytes) for Write and DestinationItself; it is
// left empty otherwise. A relative name must end up inside the destination,
// read component by component on the final path; a rooted name (kept after
// the user agreed to stored paths) goes where it points, unless it names a
// network or device path.
Placement PlaceEntry(const char* destination, const char* name, bool directory, char* outputPath);
