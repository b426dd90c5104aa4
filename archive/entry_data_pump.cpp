// Moving one entry's stored bytes to a sink: read in chunks of 32,768 bytes
// (following the entry into the next volume, unscrambling on the way), copy
// or decode, take the CRC, step the progress bar, deliver.
#include <cstring>

#include "archive/archive_reader.h"
#include "archive/crc32.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

bool ArchiveReader::ReadData(EntrySink* to)
{
    bool pumped = PumpEntryData(to);
    sink = nullptr;
    // The header's stored size frames the entry, not the coded stream: a
    // decoder that is done before the stored bytes are leaves the rest, which
    // may go on into later volumes. Without passing over it, the next header
    // would be looked for inside it. After input cut short the next header
    // is out of reach anyway, and no volume is asked for in vain.
    if (pumped && !inputCut && !PassOverRest(nullptr)) {
        // The data is judged by its CRC; only the walk ends after it.
        localHeader.entryFlags = static_cast<uint8_t>(localHeader.entryFlags & ~kEntryContinues);
        cancelRequested = 1;
    }
    return pumped;
}

bool ArchiveReader::PumpEntryData(EntrySink* to)
{
    sink = to;
    uint32_t unpacked = localHeader.unpackedSize;
    uint32_t steps = unpacked / kChunkSize + (unpacked % kChunkSize != 0 ? 1 : 0);
    if (dialog != nullptr)
        dialog->ShowProgress(ProgressRestart, steps);

    ioBuffers.outCursor = ioBuffers.outBuffer;
    ioBuffers.outCount = 0;
    ioBuffers.inCursor = ioBuffers.inBuffer;
    ioBuffers.inCount = 0;
    remainingStored = localHeader.storedSize;
    runningCrc = 0;
    writeFailed = 0;
    inputCut = false;

    switch (localHeader.method) {
    case kMethodStored:
        return CopyStored();
    case kMethodCompressed:
        return DecodeCompressed();
    default:
        return SkipStoredData();
    }
}

bool ArchiveReader::CopyStored()
{
    if (!CopyStoredFromViews())
        return false;
    // What no view could deliver, chunk by chunk. A first part of no bytes
    // that continues still has data to come.
    while (remainingStored > 0 || (localHeader.entryFlags & kEntryContinues) != 0) {
        FillInput(ioBuffers);
        // The whole chunk, its first byte included; FillInput leaves the
        // cursor at the buffer's start when it could deliver nothing (a
        // truncated archive, a refused volume), and the copy ends there: the
        // CRC check then reports the damage.
        uint32_t length =
            static_cast<uint32_t>(ioBuffers.inCursor - ioBuffers.inBuffer) + ioBuffers.inCount;
        ioBuffers.inCursor = ioBuffers.inBuffer;
        ioBuffers.inCount = 0;
        if (length == 0)
            break;
        // The chunk is the output as it stands. A failed write has been
        // reported once; the rest of the entry would only fail again.
        if (!DeliverOutput(ioBuffers.inBuffer, length))
            return false;
    }
    return true;
}

// A large entry whose bytes all lie in this file and need no unscrambling is
// checked and delivered straight from views of the archive: its bytes are then
// copied once, into the output file, instead of being read into a buffer
// first, and they are written many blocks at a time, which saves most of the
// system calls. The CRC and the progress bar still go block by block. The
// views leave the stream where it was; it passes over what they delivered at
// the end. What cannot be mapped (the bytes run past the end of the file, the
// platform refuses) is left to the chunk loop, which reports the damage.
//
// Writes of 256 KiB: 1 MiB writes saved a few system calls, but on the
// virtual machine we measure on they fell into a mode three to five times
// slower in half the runs, and in every run after a few idle seconds, where
// 256 KiB writes stayed near the speed of cp (bench/archive/README.md).
bool ArchiveReader::CopyStoredFromViews()
{
    const uint32_t kSmallestMapped = 32 * kChunkSize; // 1 MiB; smaller entries take the chunk loop
    const uint32_t kWriteSize = 8 * kChunkSize;       // 256 KiB
    const uint32_t kViewSize = 256 * kChunkSize; // 8 MiB, small enough for a 32-bit address space
    if ((localHeader.entryFlags & (kEntryScrambled | kEntryContinues)) != 0 ||
        remainingStored < kSmallestMapped)
        return true;
    uint32_t delivered = 0;
    bool written = true;
    while (written && remainingStored > 0) {
        uint32_t length = remainingStored < kViewSize ? remainingStored : kViewSize;
        MappedView view;
        if (!archiveFile->MapAhead(delivered, length, &view))
            break;
        for (uint32_t offset = 0; written && offset < length; offset += kWriteSize) {
            uint32_t count = length - offset < kWriteSize ? length - offset : kWriteSize;
            written = DeliverOutput(view.data + offset, count);
        }
        PlatformUnmapView(&view);
        delivered += length;
        remainingStored -= length;
    }
    return archiveFile->Skip(delivered) && written;
}

bool ArchiveReader::SkipStoredData()
{
    // Nothing is written: the entry's file stays empty and its CRC is 0.
    return PassOverEntryData(nullptr);
}

// Seeking over this volume's part alone would leave the walk inside the
// entry's next part, where the next header is looked for in vain and every
// later entry is lost: the entry is followed into each volume it goes on in.
bool ArchiveReader::PassOverEntryData(uint64_t* storedTotal)
{
    remainingStored = localHeader.storedSize;
    return PassOverRest(storedTotal);
}

bool ArchiveReader::PassOverRest(uint64_t* storedTotal)
{
    for (;;) {
        if (!archiveFile->Skip(remainingStored))
            return false;
        if (storedTotal != nullptr)
            *storedTotal += remainingStored;
        remainingStored = 0;
        if ((localHeader.entryFlags & kEntryContinues) == 0)
            return true;
        if (!SwitchVolume())
            return false;
        remainingStored = localHeader.storedSize;
    }
}

// No chunk can be delivered: the copy ends and the decoder gets zeros.
static uint8_t NoInput(IoBuffers& io)
{
    io.inCursor = io.inBuffer;
    io.inCount = 0;
    return 0;
}

uint8_t ArchiveReader::FillInput(IoBuffers& io)
{
    uint32_t count = 0;
    for (;;) {
        uint32_t room = kChunkSize - count;
        uint32_t wanted = remainingStored < room ? remainingStored : room;
        if (wanted != 0 && archiveFile->Read(io.inBuffer + count, wanted) != wanted) {
            inputCut = true;
            return NoInput(io);
        }
        count += wanted;
        remainingStored -= wanted;
        if (remainingStored != 0 || (localHeader.entryFlags & kEntryContinues) == 0)
            break;
        // This volume's part is used up and the entry goes on: the chunk is
        // completed from the next volume, whose header's flags govern it from
        // here on. A part too short to fill the chunk that continues again is
        // followed into the volume after it, so that every chunk but the last
        // stays full and the unscrambling stays in step with the data.
        if (!SwitchVolume()) {
            // Refused once, not asked again by the decoder's next call. The
            // entry lacks its rest: the run stops after it, failed, whatever
            // its CRC check then finds.
            localHeader.entryFlags =
                static_cast<uint8_t>(localHeader.entryFlags & ~kEntryContinues);
            cancelRequested = 1;
            return NoInput(io);
        }
        remainingStored = localHeader.storedSize;
    }
    if (count == 0)
        return NoInput(io);

    io.inCount = count;
    if ((localHeader.entryFlags & kEntryScrambled) != 0)
        Unscramble(io.inBuffer, io.inCount);

    io.inCursor = io.inBuffer + 1;
    io.inCount -= 1;
    return io.inBuffer[0];
}

bool ArchiveReader::FlushOutput(IoBuffers& io)
{
    uint32_t count = io.outCount;
    io.outCursor = io.outBuffer;
    io.outCount = 0;
    return DeliverOutput(io.outBuffer, count);
}

// The CRC and one progress step per block of 32,768 bytes (or less, at the
// end), then one delivery for them all. The display may dispatch the
// window's messages during a step, where the user can ask to stop: the data
// ends after the blocks delivered here.
bool ArchiveReader::DeliverOutput(const uint8_t* data, uint32_t count)
{
    if (count == 0)
        return true;
    for (uint32_t offset = 0; offset < count; offset += kChunkSize) {
        uint32_t block =
            count - offset < uint32_t{kChunkSize} ? count - offset : uint32_t{kChunkSize};
        runningCrc = Crc32Update(runningCrc, data + offset, block);
        if (sink != nullptr && dialog != nullptr)
            dialog->ShowProgress(ProgressStep, 0);
    }
    if (sink != nullptr) {
        if (writeFailed != 0)
            return false;
        if (!sink->Take(data, count)) {
            // Once per entry: a full disk stays full for the blocks that follow.
            writeFailed = 1;
            return false;
        }
    }
    if (dialog != nullptr && dialog->StopRequested()) {
        stopRequested = true;
        return false;
    }
    return true;
}
