// The decoder's results folded into what the reader acts on: a damaged or
// overlong stream is left to the CRC check, which reports it with the
// entry's name; only a missing model needs a message of its own.
#include "archive/decoder_adapter.h"

#include "decoder/decode_entry.h"

bool DecoderHeapReserve(uint32_t mib)
{
    return heapReserve(mib);
}

void DecoderHeapRelease()
{
    heapRelease();
}

DecoderOutcome DecoderRun(IoBuffers& io, int order, EntryDataIo& owner, uint32_t outputLimit)
{
    DecodeResult result = decodeEntry(io, order, owner, outputLimit);
    return result == DecodeNoModel ? DecoderNoModel : DecoderDone;
}
