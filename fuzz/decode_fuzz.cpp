// decodeEntry on arbitrary bytes with 1 or 2 MiB of model, every order, a
// fresh model or the continuation of one, fed in chunks of any size.
//
// Input: 4 control bytes, then the stored stream.
//   byte 0: order 1..16 (low four bits + 1); 1 first decodes the stream's
//           first part fresh (order from byte 1), then continues with the rest
//   byte 1: bit 0 the heap size, bits 1..4 the fresh order before a continuation
//   byte 2: the input chunk size, 1..256 times 128 bytes
//   byte 3: the output limit, 0..255 times 4 KiB
// Checked beyond the sanitizers: never more output than the limit, every
// decoded byte handed over, a known result.
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "decoder/decode_entry.h"
#include "decoder/model.h"

namespace {

class ChunkedIo : public EntryDataIo {
public:
    ChunkedIo(const uint8_t* data, size_t size, size_t chunk) : data(data), size(size), chunk(chunk)
    {
        io.inBuffer = io.inCursor = inBuf;
        io.outBuffer = io.outCursor = outBuf;
    }
    uint8_t FillInput(IoBuffers& b) override
    {
        if (pos >= size) {
            b.inCursor = inBuf;
            b.inCount = 0;
            return 0;
        }
        size_t n = std::min(chunk, size - pos);
        memcpy(inBuf, data + pos, n);
        pos += n;
        b.inCursor = inBuf + 1;
        b.inCount = static_cast<uint32_t>(n - 1);
        return inBuf[0];
    }
    bool FlushOutput(IoBuffers& b) override
    {
        if (b.outCount > kChunkSize || b.outCursor != b.outBuffer + b.outCount)
            abort();
        produced += b.outCount;
        b.outCursor = b.outBuffer;
        b.outCount = 0;
        return true;
    }
    IoBuffers io;
    uint64_t produced = 0;

private:
    const uint8_t* data;
    size_t size;
    size_t chunk;
    size_t pos = 0;
    uint8_t inBuf[kChunkSize];
    uint8_t outBuf[kChunkSize];
};

DecodeResult DecodeChecked(Model& model, const uint8_t* data, size_t size, int order, size_t chunk,
                           uint64_t limit)
{
    ChunkedIo owner(data, size, chunk);
    DecodeResult result = decodeEntry(model, owner.io, order, owner, limit);
    if (owner.produced > limit || owner.io.outCount != 0) {
        fprintf(stderr, "produced %llu of limit %llu, %u left unflushed\n",
                static_cast<unsigned long long>(owner.produced),
                static_cast<unsigned long long>(limit), owner.io.outCount);
        abort();
    }
    switch (result) {
    case DecodeEnded:
    case DecodeWriteFailed:
    case DecodeCorrupt:
    case DecodeTooLong:
    case DecodeNoModel:
        break;
    default:
        abort();
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const int order = (data[0] & 15) + 1;
    const uint32_t mib = (data[1] & 1) + 1;
    const int firstOrder = ((data[1] >> 1) & 15) % 15 + 2;
    const size_t chunk = (static_cast<size_t>(data[2]) + 1) * 128;
    const uint64_t limit = static_cast<uint64_t>(data[3]) * 4096;
    const uint8_t* stream = data + 4;
    const size_t length = size - 4;

    // One heap per size for the whole run, as the program keeps one: a heap
    // that still holds the last input's model must not change the outcome.
    static ModelHeap heaps[2];
    ModelHeap& heap = heaps[mib - 1];
    if (!heap.heapReserve(mib))
        abort();
    Model model(heap);
    if (order == 1) {
        const size_t split = length / 2;
        DecodeResult first = DecodeChecked(model, stream, split, firstOrder, chunk, limit);
        DecodeResult next = DecodeChecked(model, stream + split, length - split, 1, chunk, limit);
        // Only a first entry that ended as it should leaves a model to continue.
        if (first != DecodeEnded && next != DecodeNoModel)
            abort();
    } else {
        DecodeChecked(model, stream, length, order, chunk, limit);
    }
    return 0;
}
