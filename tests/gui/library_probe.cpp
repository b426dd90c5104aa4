// Loads each library named on its command line by name, as a careless
// program would; with --restricted first, after the stub's own narrowing of
// the search (ui/system_libraries.cpp). Exits with the number of names that
// loaded.
#include <windows.h>

#include <cstring>

#include "ui/system_libraries.h"

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 1 && strcmp(argv[1], "--restricted") == 0) {
        RestrictLibrarySearch();
        first = 2;
    }
    int loaded = 0;
    for (int i = first; i < argc; ++i) {
        if (LoadLibraryA(argv[i]) != nullptr) {
            ++loaded;
        }
    }
    return loaded;
}
