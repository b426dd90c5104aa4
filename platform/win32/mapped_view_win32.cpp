#include <windows.h>
#include <io.h>
#include <stdio.h>

#include "platform/platform.h"

bool PlatformMapStreamAhead(FILE* stream, uint64_t ahead, uint32_t length, MappedView* view)
{
    *view = MappedView();
    if (stream == nullptr || length == 0)
        return false;
    // The stream's position counts what it has buffered, unlike the handle's.
    // fgetpos is msvcrt's own 64-bit position (fpos_t is an __int64 there);
    // _ftelli64 would link in mingw's emulation of it, and with it the
    // stub's only unwind tables, two file sections of 512 bytes on x86_64.
    fpos_t stored = 0;
    __int64 position = fgetpos(stream, &stored) == 0 ? static_cast<__int64>(stored) : -1;
    HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    LARGE_INTEGER fileSize;
    if (position < 0 || file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &fileSize))
        return false;
    uint64_t start = static_cast<uint64_t>(position) + ahead;
    uint64_t size64 = static_cast<uint64_t>(fileSize.QuadPart);
    if (start > size64 || size64 - start < length)
        return false;
    // Views start on the allocation granularity (64 KiB, a power of two), not
    // on a page; a mask rather than a 64-bit remainder keeps libgcc's
    // division out of the stub.
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    uint64_t granularity =
        system.dwAllocationGranularity != 0 ? system.dwAllocationGranularity : 65536;
    uint64_t aligned = start & ~(granularity - 1);
    size_t size = static_cast<size_t>(start - aligned) + length;
    // While a view is mapped, Windows refuses to cut the file under it.
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr)
        return false;
    void* base = MapViewOfFile(mapping, FILE_MAP_READ, static_cast<DWORD>(aligned >> 32),
                               static_cast<DWORD>(aligned), size);
    if (base == nullptr) {
        CloseHandle(mapping);
        return false;
    }
    view->base = base;
    view->mappedSize = size;
    view->mapping = mapping;
    view->data = static_cast<const uint8_t*>(base) + (start - aligned);
    return true;
}

void PlatformUnmapView(MappedView* view)
{
    if (view->base != nullptr)
        UnmapViewOfFile(view->base);
    if (view->mapping != nullptr)
        CloseHandle(static_cast<HANDLE>(view->mapping));
    *view = MappedView();
}
