// Decoding of one compressed entry with a model its caller owns: the model
// and its heap outlive the entry, so that a continuation entry goes on with
// what the entry before it left.
#pragma once

#include <cstdint>

#include "decoder/entry_io.h"
#include "decoder/model.h"

enum DecodeResult {
    DecodeEnded,       // the end of the data was decoded and the last flush succeeded
    DecodeWriteFailed, // the end was decoded but the last flush failed
    DecodeCorrupt, // a damaged reference, or the stream went on past its input: the data is damaged
    DecodeTooLong, // the data went on past outputLimit bytes
    DecodeNoModel, // no heap, or a continuation with no model in place
    DecodeStopped, // the owner asked for no more output; the model is dropped
};

// Decodes one entry: order 2..16 starts a fresh model, order 1 continues the
// model left by the previous entry. Pulls input through owner.FillInput,
// pushes every full 32,768-byte buffer (when the next byte needs room) and
// the final rest through owner.FlushOutput, also when ending early, so that
// the CRC check sees what was decoded. At most outputLimit bytes are
// produced.
DecodeResult decodeEntry(Model& model, IoBuffers& io, int order, EntryDataIo& owner,
                         uint64_t outputLimit);
