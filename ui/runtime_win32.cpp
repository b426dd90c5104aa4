// The stub's own allocation operators and pure-virtual trap. The library
// versions throw std::bad_alloc, which drags the whole exception machinery
// into a program built without exceptions; these return null instead, which
// every `new (std::nothrow)` caller already checks.
#include <windows.h>

#include <new>

void* operator new(size_t size)
{
    return HeapAlloc(GetProcessHeap(), 0, size != 0 ? size : 1);
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size);
}

void operator delete(void* block) noexcept
{
    if (block != nullptr) {
        HeapFree(GetProcessHeap(), 0, block);
    }
}

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, size_t) noexcept
{
    operator delete(block);
}

// The tag of `new (std::nothrow)`, defined here: libstdc++ defines it beside
// its new-handler functions, whose unwind tables the stub would carry along.
namespace std {
const nothrow_t nothrow{};
}

extern "C" void __cxa_pure_virtual()
{
    ExitProcess(3);
}
