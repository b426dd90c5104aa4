#include "archive/records.h"

// Each time is stored as two 32-bit halves, the high half first.
static FileTime LoadSplitTime(const uint8_t* p)
{
    return (static_cast<uint64_t>(LoadU32(p)) << 32) | LoadU32(p + 4);
}

bool ParseExtraField(const uint8_t* field, uint32_t length, FileTime times[3])
{
    bool found = false;
    uint32_t offset = 0;
    while (field != nullptr && length - offset >= 4) {
        uint16_t tag = LoadU16(field + offset);
        uint32_t dataLength = LoadU16(field + offset + 2);
        if (dataLength > length - offset - 4)
            break; // a sub-record that claims more than is left ends the walk
        const uint8_t* data = field + offset + 4;
        if (tag == kUtTag && dataLength >= kUtDataSize) {
            for (int i = 0; i < 3; ++i)
                times[i] = LoadSplitTime(data + 8 * i);
            found = true;
        }
        offset += 4 + dataLength;
    }
    return found;
}
