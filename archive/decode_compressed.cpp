#include "archive/archive_reader.h"
#include "decoder/decode_entry.h"
#include "report/string_ids.h"

bool ArchiveReader::DecodeCompressed()
{
    int order = CodingOrder(localHeader.codingParameters);
    // The heap outlives the entry: one of the same size is kept with its
    // model, which a continuation entry goes on with.
    if (!modelHeap.heapReserve(CodingModelMiB(localHeader.codingParameters)))
        return false;
    // Bounded by the unpacked size, so that damaged input cannot make the
    // decoder write without end. A damaged or overlong stream is left to the
    // CRC check, which reports it with the entry's name; only a missing model
    // needs a message of its own.
    if (decodeEntry(model, ioBuffers, order, *this, localHeader.unpackedSize) == DecodeNoModel) {
        ReportReaderMessage(KindError, IdNoModel, entryName);
        return false;
    }
    return writeFailed == 0 && !stopRequested;
}
