#include "tools/mrvx/ahead_decoder.h"

#include <algorithm>

#include "archive/archive_reader.h"
#include "archive/records.h"
#include "report/message_reporter.h"

namespace {

// A unit is at least a quarter of a thread's share of the data, within these
// bounds, so that a unit's reader, which walks the headers before it, and its
// thread pay for themselves, while the threads still share the work evenly.
const uint64_t kSmallestUnit = 256u << 10;
const uint64_t kLargestUnit = 8u << 20;
// Decoded bytes a unit may hold before its reader waits for the walk: about
// a packer's block, so that a unit decoded ahead is seldom held up.
const size_t kQueueBytes = 64u << 20;
// The reader's progress steps, one per block it delivers.

// Where a model starts: the first headers walk finds them.
class ModelStarts final : public EntryLister {
public:
    void Archive(const char*, bool isSolid) override { solid = isSolid; }
    void Entry(const EntryInfo& entry, uint64_t, uint32_t) override
    {
        bool compressed =
            entry.method == kMethodCompressed && entry.name[0] != '\0' && !entry.directory;
        bool continues = compressed && CodingOrder(entry.codingParameters) == 1;
        starts.push_back(compressed && !continues);
        continuations += continues ? 1 : 0;
        sizes.push_back(entry.unpackedSize);
    }
    bool solid = false;
    uint32_t continuations = 0;
    std::vector<bool> starts;
    std::vector<uint32_t> sizes;
};

// A unit's reader shows nothing and answers no: its messages are kept for the
// walk, which shows them at their entry.
class RecordingUi final : public UserInterface {
public:
    int ShowMessage(WindowHandle, const Message& message) override
    {
        recorded.push_back({message.kind, message.stringId, message.text, message.number});
        return 0;
    }
    bool AskYesNo(WindowHandle, const Message&, int) override { return Asked(); }
    bool AskOkCancel(WindowHandle, const Message&, int) override { return Asked(); }
    int AskReplace(WindowHandle, const char*) override { return Asked() ? ReplaceYes : ReplaceNo; }
    bool Asked()
    {
        asked = true;
        return false;
    }
    std::vector<AheadDecoder::Recorded> recorded;
    bool asked = false;
};

class QueueSink final : public EntrySink {
public:
    QueueSink(AheadDecoder& decoder, size_t unit, uint32_t entry)
        : decoder(decoder), unit(unit), entry(entry)
    {
    }
    bool Take(const uint8_t* data, uint32_t count) override
    {
        return decoder.Queue(unit, entry, data, count);
    }
    // The walk's own sink asks for the user's stop.
    bool StopRequested() override { return false; }

private:
    AheadDecoder& decoder;
    size_t unit;
    uint32_t entry;
};

} // namespace

AheadDecoder::AheadDecoder(const std::string& archive, const std::string& password)
    : archive(archive), password(password)
{
}

AheadDecoder::~AheadDecoder()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

bool AheadDecoder::Plan(unsigned jobs)
{
    // A listing nobody sees: the real run shows whatever is wrong.
    Reporter unshown(nullptr);
    ModelStarts starts;
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.password = password.c_str();
    job.mode = ExtractMode::List;
    job.lister = &starts;
    ExtractOutcome outcome;
    ExtractAll(job, unshown, &outcome);
    if (unshown.Failures() != 0 || !outcome.walkEnded || outcome.archiveCut)
        return false;
    // Without the solid flag the walk passes over the entries it does not
    // write, while a unit's reader decodes them: a later entry that goes on
    // with the model would then differ.
    if (!starts.solid && starts.continuations != 0)
        return false;
    uint64_t total = 0;
    for (uint32_t size : starts.sizes)
        total += size;
    const uint64_t smallest =
        std::min(kLargestUnit, std::max(kSmallestUnit, total / (4 * std::max(1u, jobs))));
    uint64_t unitBytes = 0;
    for (uint32_t i = 0; i < starts.starts.size(); ++i) {
        if (units.empty() || (starts.starts[i] && unitBytes >= smallest)) {
            if (!units.empty())
                units.back().end = i;
            units.emplace_back();
            units.back().first = i;
            unitBytes = 0;
        }
        unitBytes += starts.sizes[i];
    }
    if (!units.empty())
        units.back().end = static_cast<uint32_t>(starts.starts.size());
    return units.size() > 1;
}

void AheadDecoder::Start(unsigned wanted)
{
    jobs = std::max(1u, std::min<unsigned>(wanted, static_cast<unsigned>(units.size())));
    for (unsigned i = 0; i < jobs; ++i)
        threads.emplace_back([this]() { Work(); });
}

void AheadDecoder::Work()
{
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this]() {
            return stopping || nextToDecode >= units.size() || nextToDecode < walkUnit + jobs;
        });
        if (stopping || nextToDecode >= units.size())
            return;
        size_t unit = nextToDecode++;
        if (units[unit].abandoned) {
            units[unit].ready = units[unit].finished = true;
            continue;
        }
        hold.unlock();
        Decode(unit);
        hold.lock();
        units[unit].finished = true;
        changed.notify_all();
    }
}

void AheadDecoder::Decode(size_t index)
{
    const uint32_t first = units[index].first;
    const uint32_t end = units[index].end;
    RecordingUi ui;
    Reporter reporter(&ui);
    ArchiveReader reader(archive.c_str(), nullptr, reporter, password.c_str());
    bool usable = reader.IsOpen();
    uint32_t at = 0;
    for (; usable && at < first; ++at)
        usable = reader.NextEntry() == EntryFound && reader.PassOverData();
    usable = usable && ui.recorded.empty() && !ui.asked;
    {
        std::lock_guard<std::mutex> hold(lock);
        units[index].ready = true;
        units[index].usable = usable;
    }
    changed.notify_all();
    // The walk's own reader does what the walk's loop does: a nameless entry
    // and a directory are passed over, every other entry decoded.
    for (; usable && at < end; ++at) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (stopping || units[index].abandoned)
                break;
        }
        if (reader.NextEntry() != EntryFound)
            break;
        const EntryInfo entry = reader.Entry();
        if (entry.name[0] == '\0' || entry.directory) {
            if (!reader.PassOverData())
                break;
            continue;
        }
        QueueSink sink(*this, index, at);
        AheadResult result;
        result.read = reader.ReadData(&sink);
        result.crcMatches = reader.CrcMatches();
        result.scrambled = reader.DataScrambled();
        std::vector<Recorded> messages;
        messages.swap(ui.recorded);
        Finish(index, at, result, std::move(messages));
        if (reader.VolumeRefused())
            break;
    }
}

bool AheadDecoder::Queue(size_t index, uint32_t entry, const uint8_t* data, uint32_t count)
{
    std::unique_lock<std::mutex> hold(lock);
    Unit& unit = units[index];
    changed.wait(hold,
                 [&]() { return stopping || unit.abandoned || unit.queuedBytes < kQueueBytes; });
    if (stopping || unit.abandoned)
        return false;
    Piece piece{entry, false, std::vector<uint8_t>(data, data + count), AheadResult(), {}};
    unit.queuedBytes += count;
    unit.pieces.push_back(std::move(piece));
    changed.notify_all();
    return true;
}

void AheadDecoder::Finish(size_t index, uint32_t entry, const AheadResult& result,
                          std::vector<Recorded>&& messages)
{
    std::lock_guard<std::mutex> hold(lock);
    units[index].pieces.push_back({entry, true, {}, result, std::move(messages)});
    changed.notify_all();
}

bool AheadDecoder::Deliver(uint32_t entry, EntrySink* sink, Reporter& reporter, WindowHandle owner,
                           AheadResult& result)
{
    auto after = std::upper_bound(units.begin(), units.end(), entry,
                                  [](uint32_t e, const Unit& unit) { return e < unit.first; });
    if (after == units.begin())
        return false;
    const size_t index = static_cast<size_t>(after - units.begin()) - 1;
    std::unique_lock<std::mutex> hold(lock);
    Unit& unit = units[index];
    if (entry >= unit.end)
        return false;
    if (walkUnit != index) {
        // The walk never goes back: the units before this one can stop.
        for (size_t i = walkUnit; i < index; ++i) {
            units[i].abandoned = true;
            units[i].pieces.clear();
        }
        walkUnit = index;
        changed.notify_all();
    }
    changed.wait(hold, [&]() { return unit.ready; });
    if (!unit.usable)
        return false;
    bool taken = true;
    for (;;) {
        changed.wait(hold, [&]() { return !unit.pieces.empty() || unit.finished; });
        if (unit.pieces.empty()) {
            // The unit's reader stopped before this entry (after a volume it
            // could not read): the walk reports what its own reader meets.
            result = AheadResult();
            return true;
        }
        Piece piece = std::move(unit.pieces.front());
        unit.pieces.pop_front();
        unit.queuedBytes -= piece.bytes.size();
        changed.notify_all();
        if (piece.entry < entry)
            continue; // an entry the walk passed over
        if (piece.entry > entry) {
            result = AheadResult();
            return true;
        }
        hold.unlock();
        if (!piece.end) {
            if (taken && sink != nullptr)
                taken = sink->Take(piece.bytes.data(), static_cast<uint32_t>(piece.bytes.size()));
            hold.lock();
            continue;
        }
        for (const Recorded& message : piece.messages)
            reporter.Report(owner, message.kind, message.stringId, message.text.c_str(),
                            message.number);
        result = piece.result;
        result.read = result.read && taken;
        return true;
    }
}
