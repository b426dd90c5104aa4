// Little-endian fields read from and written into byte buffers at a given
// offset: the Windows program headers and resources hold nothing else. The
// caller checks that the field lies inside the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/writer/archive_writer.h"

inline uint16_t Get16(const Bytes& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t Get32(const Bytes& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

inline void Set16(Bytes& bytes, size_t at, uint16_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

inline void Set32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Whether `count` bytes from `at` lie inside a buffer of `size` bytes, without
// overflowing on hostile offsets.
inline bool Inside(size_t size, uint64_t at, uint64_t count)
{
    return at <= size && count <= size - at;
}

// Zero bytes up to the next multiple of `alignment` (a power of two).
inline void PadTo(Bytes& bytes, size_t alignment)
{
    while (bytes.size() % alignment != 0)
        bytes.push_back(0);
}
