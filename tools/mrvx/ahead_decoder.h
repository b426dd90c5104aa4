// Decodes a solid archive's models on several threads ahead of the walk
// (extract/extract_all.h's AheadEntries): a first walk over the headers,
// passing over the data, finds where each model starts; each unit of
// entries from one such start on is read by a reader of its own on a thread
// of its own, into a bounded queue that the walk empties in archive order.
// The walk still places and writes every file, asks every question and shows
// every message, in order on its own thread: the recorded messages of a unit
// are shown when the walk reaches their entry.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "extract/extract_all.h"
#include "report/user_interface.h"

class AheadDecoder final : public AheadEntries {
public:
    AheadDecoder(const std::string& archive, const std::string& password);
    ~AheadDecoder();
    AheadDecoder(const AheadDecoder&) = delete;
    AheadDecoder& operator=(const AheadDecoder&) = delete;

    // The walk over the headers; false when the archive gains nothing from
    // threads or is not whole (a damaged header, a missing volume): the run
    // then reads it all on one thread, exactly as without -j.
    // `jobs`: the threads the units are cut for.
    bool Plan(unsigned jobs);
    void Start(unsigned jobs);
    size_t Units() const { return units.size(); }

    bool Deliver(uint32_t index, EntrySink* sink, Reporter& reporter, WindowHandle owner,
                 AheadResult& result) override;

    struct Recorded {
        int kind;
        int stringId;
        std::string text;
        int32_t number;
    };
    struct Piece {
        uint32_t entry;
        bool end; // the entry's last piece: no data, its result and messages
        std::vector<uint8_t> bytes;
        AheadResult result;
        std::vector<Recorded> messages;
    };
    struct Unit {
        uint32_t first = 0;
        uint32_t end = 0;
        bool ready = false;  // its reader is at its first entry, or failed to get there
        bool usable = false; // got there without a message
        bool finished = false;
        bool abandoned = false; // the walk went past it
        std::deque<Piece> pieces;
        size_t queuedBytes = 0;
    };

    // For the unit's reader's sink (ahead_decoder.cpp).
    bool Queue(size_t unit, uint32_t entry, const uint8_t* data, uint32_t count);

private:
    void Work();
    void Decode(size_t unit);
    void Finish(size_t unit, uint32_t entry, const AheadResult& result,
                std::vector<Recorded>&& messages);

    std::string archive;
    std::string password;
    std::vector<Unit> units;

    std::mutex lock;
    std::condition_variable changed;
    unsigned jobs = 1;
    size_t nextToDecode = 0;
    size_t walkUnit = 0; // the unit the walk is in
    bool stopping = false;
    std::vector<std::thread> threads;
};
