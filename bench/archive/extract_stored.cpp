// Extracts an archive with ExtractAll and a silent user interface; exits
// 0 when the run succeeded. Paths are native; the core wants backslashes.
#include <cstdio>
#include <new>
#include <string>

#include "extract/extract_all.h"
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
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.destination = destination.c_str();
    return ExtractAll(job, reporter) == 1 ? 0 : 1;
}
