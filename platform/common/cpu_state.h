// Whether the system saves the 512-bit registers when it switches threads,
// which AVX-512 code needs on top of the processor's own feature bits: XCR0
// must hold the SSE and AVX state (bits 1, 2) and the three parts of the
// AVX-512 state (bits 5 to 7). Asked with cpuid and xgetbv rather than the
// compiler's runtime feature table, which would add a kilobyte and more to
// the stub. x86 with GCC or Clang only.
#pragma once

#include <cpuid.h>
#include <immintrin.h>

#include <cstdint>

__attribute__((target("xsave"))) inline uint64_t EnabledRegisterState()
{
    return _xgetbv(0);
}

inline bool Avx512StateEnabled()
{
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0)
        return false;
    const uint64_t kAvx512State = (1u << 1) | (1u << 2) | (1u << 5) | (1u << 6) | (1u << 7);
    return (EnabledRegisterState() & kAvx512State) == kAvx512State;
}
