/*
 * Records each folder an extraction run makes, as zero-terminated strings packed one after another
 * in a single growing buffer. Note is the callback for MakeDirectoryChain, with the object as
 * `self`. Holds searches the buffer from the newest entry back. If memory for a note fails, lost
 * is set and Holds answers false for every folder.
 */
#include "output/created_folders.h"

#include <cstring>
#include <new>

#include "output/destination_guard.h"
#include "pathutil/pathutil.h"

CreatedFolders::~CreatedFolders()
{
    delete[] text;
}

void CreatedFolders::Note(void* self, const char* folder)
{
    static_cast<CreatedFolders*>(self)->Add(folder);
}

void CreatedFolders::Add(const char* folder)
{
    const size_t length = strlen(folder) + 1;
    if (used + length > size) {
        // Doubling from 4096: with 4090 used, a 10-byte note grows the buffer to 8192.
        size_t grown = size == 0 ? 4096 : size * 2;
        while (grown < used + length)
            grown *= 2;
        char* bigger = new (std::nothrow) char[grown];
        if (bigger == nullptr) {
            lost = true;
            return;
        }
        if (used != 0)
            memcpy(bigger, text, used);
        delete[] text;
        text = bigger;
        size = grown;
    }
    memcpy(text + used, folder, length);
    used += length;
}

bool CreatedFolders::Holds(const char* folder) const
{
    if (lost || used == 0)
        return false;
    // The latest first: a folder entry mostly comes just before its files,
    // and is the folder made last.
    const char* end = text + used;
    while (end > text) {
        const char* start = end - 1;
        // Steps back to the byte after the previous zero, which starts the earlier note.
        while (start > text && start[-1] != '\0')
            --start;
        if (PlaceOfPath(start, folder) == PathPlace::Same)
            return true;
        end = start;
    }
    return false;
}
