// The reader's one door to the decoder library.
#pragma once

#include <cstdint>

#include "decoder/entry_io.h"

enum DecoderOutcome {
    DecoderDone,    // the data ended (or the output limit was reached)
    DecoderNoModel, // a continuation entry found no model to go on with
};

bool DecoderHeapReserve(uint32_t mib);
void DecoderHeapRelease();
// Decodes one entry; `outputLimit` bounds the bytes it may produce.
DecoderOutcome DecoderRun(IoBuffers& io, int order, EntryDataIo& owner, uint32_t outputLimit);
