#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"

bool PlatformMapStreamAhead(FILE* stream, uint64_t ahead, uint32_t length, MappedView* view)
{
    *view = MappedView();
    if (stream == nullptr || length == 0)
        return false;
    // The stream's position counts what it has buffered, unlike the descriptor's.
    off_t position = ftello(stream);
    int descriptor = fileno(stream);
    struct stat info;
    if (position < 0 || descriptor < 0 || fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    uint64_t start = static_cast<uint64_t>(position) + ahead;
    uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    if (start > fileSize || fileSize - start < length)
        return false;
    long page = sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return false;
    uint64_t aligned = start - start % static_cast<uint64_t>(page);
    size_t size = static_cast<size_t>(start - aligned) + length;
    void* base =
        mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, static_cast<off_t>(aligned));
    if (base == MAP_FAILED)
        return false;
    // Wanted at once: reading ahead starts for the whole view. (Sequential
    // advice would also mark the pages as first to go, and the archive's
    // pages are worth keeping: the next entries and the next run read them.)
    madvise(base, size, MADV_WILLNEED);
    view->base = base;
    view->mappedSize = size;
    view->data = static_cast<const uint8_t*>(base) + (start - aligned);
    return true;
}

void PlatformUnmapView(MappedView* view)
{
    if (view->base != nullptr)
        munmap(view->base, view->mappedSize);
    *view = MappedView();
}
