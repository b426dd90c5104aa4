// The decoder's byte source and sink: two 32,768-byte data buffers, filled
// and drained by the decoder's owner (the reader's entry data pump), which
// the decoder reads input from and writes output to byte by byte.
#pragma once

#include <cstdint>

enum { kChunkSize = 32768 };

struct IoBuffers {
    uint8_t* outBuffer = nullptr; // kChunkSize bytes of output waiting to be flushed
    uint8_t* outCursor = nullptr; // where the next output byte goes
    uint32_t outCount = 0;        // bytes waiting in outBuffer
    uint8_t* inBuffer = nullptr;  // kChunkSize bytes of stored input
    uint8_t* inCursor = nullptr;  // the next input byte
    uint32_t inCount = 0;         // input bytes left after inCursor
};

// What the decoder needs of its owner: the next input chunk and a place for
// full output buffers. FillInput returns the chunk's first byte (inCursor then
// points past it, inCount counts the rest) and 0 with inCount 0 and inCursor
// at inBuffer when no input is left (the decoder counts those); FlushOutput
// hands over outCount bytes, resets outCursor and returns false when they
// could not be written, or when the owner wants no more: StopRequested then
// says which, and true ends the decoding at once.
class EntryDataIo {
public:
    virtual uint8_t FillInput(IoBuffers& io) = 0;
    virtual bool FlushOutput(IoBuffers& io) = 0;
    virtual bool StopRequested() { return false; }

protected:
    ~EntryDataIo() = default;
};
