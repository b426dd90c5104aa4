// Moving one entry's stored bytes to a sink: read in chunks of 32,768 bytes
// (following the entry into the next volume, unscrambling on the way), copy
// or decode, take the CRC, deliver; and passing over what is not read.
#include <cstring>

#include "archive/crc32.h"
#include "archive/reader_core.h"
#include "archive/scramble.h"
#include "archive/volume_name.h"
#include "decoder/decode_entry.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

bool ReaderCore::ReadData(EntrySink* to)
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

bool ReaderCore::PumpEntryData(EntrySink* to)
{
    sink = to;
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

bool ReaderCore::CopyStored()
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
// system calls. The CRC is still taken block by block. The
// views leave the stream where it was; it passes over what they delivered at
// the end. What cannot be mapped (the bytes run past the end of the file, the
// platform refuses) is left to the chunk loop, which reports the damage.
//
// Writes of 256 KiB: 1 MiB writes saved a few system calls, but on the
// virtual machine we measure on they fell into a mode three to five times
// slower in half the runs, and in every run after a few idle seconds, where
// 256 KiB writes stayed near the speed of cp (bench/archive/README.md).
bool ReaderCore::CopyStoredFromViews()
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

bool ReaderCore::SkipStoredData()
{
    // Nothing is written: the entry's file stays empty and its CRC is 0.
    return PassOverEntryData(nullptr);
}

// Seeking over this volume's part alone would leave the walk inside the
// entry's next part, where the next header is looked for in vain and every
// later entry is lost: the entry is followed into each volume it goes on in.
bool ReaderCore::PassOverEntryData(uint64_t* storedTotal)
{
    remainingStored = localHeader.storedSize;
    return PassOverRest(storedTotal);
}

bool ReaderCore::PassOverRest(uint64_t* storedTotal)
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

uint8_t ReaderCore::FillInput(IoBuffers& io)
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
        UnscrambleChunk(scrambleKey, io.inBuffer, io.inCount);

    io.inCursor = io.inBuffer + 1;
    io.inCount -= 1;
    return io.inBuffer[0];
}

bool ReaderCore::FlushOutput(IoBuffers& io)
{
    uint32_t count = io.outCount;
    io.outCursor = io.outBuffer;
    io.outCount = 0;
    return DeliverOutput(io.outBuffer, count);
}

// The CRC of each block of 32,768 bytes (or less, at the end), then one
// delivery for them all. The sink may let the user ask to stop while it takes
// them: the data ends after the blocks delivered here.
bool ReaderCore::DeliverOutput(const uint8_t* data, uint32_t count)
{
    if (count == 0)
        return true;
    for (uint32_t offset = 0; offset < count; offset += kChunkSize) {
        uint32_t block =
            count - offset < uint32_t{kChunkSize} ? count - offset : uint32_t{kChunkSize};
        runningCrc = Crc32Update(runningCrc, data + offset, block);
    }
    if (sink == nullptr)
        return true;
    if (writeFailed != 0)
        return false;
    if (!sink->Take(data, count)) {
        // Once per entry: a full disk stays full for the blocks that follow.
        writeFailed = 1;
        return false;
    }
    if (sink->StopRequested()) {
        stopRequested = true;
        return false;
    }
    return true;
}

bool ReaderCore::DecodeCompressed()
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

// Moving to the next volume file, inside an entry whose data goes on there or
// at a header that marks a volume's end. The reader only moves forward; the
// user is asked for a volume that is not there, as often as it takes.

bool ReaderCore::SwitchVolume()
{
    // A name too long for the path buffer names no file that could be opened;
    // the entry then ends short and its CRC check tells the user.
    if (!NextVolumeName(archivePath, sizeof archivePath))
        return false;
    if (!OpenNextVolume(static_cast<int>(volumeIndex) + 1))
        return false;
    if (volumeEvents != nullptr)
        volumeEvents->VolumeOpened(archivePath);
    ++volumeIndex;
    if (!ReadMainHeader())
        return false;
    return ReadLocalHeader();
}

bool ReaderCore::OpenNextVolume(int number)
{
    // With no one told of volumes, the run's reporter asks.
    bool there = volumeEvents != nullptr
                     ? volumeEvents->AwaitVolume(archivePath, number)
                     : WaitForVolume(*reporter, ownerWindow, archivePath, number);
    if (!there)
        return false;
    archiveFile->Close();
    return OpenArchive();
}

bool WaitForVolume(Reporter& reporter, WindowHandle owner, const char* path, int number)
{
    while (!FileExists(path)) {
        if (!reporter.AskOkCancel(owner, IdVolumePrompt, path, number, IdQuestionTitle))
            return false;
    }
    return true;
}
