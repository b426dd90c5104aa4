// Unaligned little-endian-host loads and stores of heap fields. memcpy keeps
// them free of alignment and aliasing assumptions; compilers turn each into
// one move.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t load32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store16(uint8_t* p, uint32_t v)
{
    uint16_t w = uint16_t(v);
    std::memcpy(p, &w, 2);
}
inline void store32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Asks for the heap line at base + ref ahead of its use. A prefetch never
// faults, so any reference will do, even a damaged one.
inline void prefetchRef(const uint8_t* base, uint32_t ref)
{
#if defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + ref));
#else
    (void)base;
    (void)ref;
#endif
}
