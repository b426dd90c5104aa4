// The compressor's side of the coded stream: the same model as the decoder,
// the mirror of every decoding decision, so that decodeEntry gives the bytes
// back. Streamable: feed any number of chunks, then finish.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoder/model.h"
#include "decoder/range_encoder.h"

class EntryEncoder {
public:
    EntryEncoder(Model& model, ByteSink& sink);

    // order 2..16 starts a fresh model in the model's heap (reserved by the
    // caller); order 1 continues the model of the previous entry. False when
    // there is no heap or no model to continue.
    bool begin(int order);
    bool feed(const uint8_t* data, size_t count);
    // Codes the end of the data and writes the last bytes.
    bool finish();
    uint64_t bytesWritten() const { return rc.bytesWritten(); }

private:
    // rc is passed in so that the hot loop keeps the coder in registers.
    bool encodeSymbol(RangeEncoder& rc, uint8_t symbol, uint8_t* base, uint32_t& current);
    bool encodeEnd(RangeEncoder& rc);

    Model& m;
    ByteSink& sink;
    RangeEncoder rc = {};
    EncodedBytes output;
    bool broken = false;
    const bool wideSums; // the processor runs escapeSumsWide
};

// One whole entry in one call.
bool encodeEntry(Model& model, const uint8_t* data, size_t count, int order, ByteSink& sink);
