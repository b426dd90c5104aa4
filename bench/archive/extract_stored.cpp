// Extracts an archive with ArchiveReader and a silent user interface; exits
// 0 when the run succeeded. Paths are native; the core wants backslashes.
#include <cstdio>
#include <new>
#include <string>

#include "archive/archive_reader.h"
#include "bench/archive/silent_ui.h"

static std::string CorePath(std::string path)
{
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: extract_stored ARCHIVE DESTINATION\n");
        return 2;
    }
    SilentUi ui;
    Reporter reporter(&ui);
    std::string archive = CorePath(argv[1]);
    std::string destination = CorePath(argv[2]);
    ArchiveReader* reader = new (std::nothrow) ArchiveReader(archive.c_str(), nullptr, reporter);
    if (reader == nullptr)
        return 1;
    ExtractRequest request = {0, 0, -1, "*.*", 0};
    int result = reader->ExtractAll(destination.c_str(), request, nullptr);
    delete reader;
    return result == 1 ? 0 : 1;
}
