#include "archive/archive_reader.h"
#include "archive/decoder_adapter.h"
#include "report/string_ids.h"

bool ArchiveReader::DecodeCompressed()
{
    int order = CodingOrder(localHeader.codingParameters);
    uint32_t sizeMiB = CodingModelMiB(localHeader.codingParameters);
    // The heap outlives the entry: entries that ask for the same size go on
    // in the one already reserved.
    if (sizeMiB != modelSizeMiB) {
        DecoderHeapRelease();
        if (!DecoderHeapReserve(sizeMiB)) {
            modelSizeMiB = 0;
            return false;
        }
        modelSizeMiB = sizeMiB;
    }
    // Bounded by the unpacked size, so that damaged input cannot make the
    // decoder write without end.
    DecoderOutcome outcome = DecoderRun(ioBuffers, order, *this, localHeader.unpackedSize);
    if (outcome == DecoderNoModel) {
        ReportReaderMessage(KindError, IdNoModel, entryName);
        return false;
    }
    return writeFailed == 0 && !stopRequested;
}
