// The multi-volume side of the archive writer: an entry's stored data cut
// into parts that lie in consecutive volumes, each part under a header of its
// own (bit 2 while more follows), and volume-end headers (bit 3) where a
// volume ends between entries.
#include <cstring>

#include "archive/records.h"
#include "archive/volume_name.h"
#include "pathutil/pathutil.h"
#include "tools/writer/archive_writer.h"
#include "tools/writer/writer_records.h"

namespace {

// A volume-end header: no name, no data, only bit 3.
void PutVolumeEnd(Bytes& out)
{
    WriterEntry marker;
    marker.attributes = 0;
    PutLocalHeader(out, marker, kEntryVolumeEnd, 0);
}

uint32_t HeaderSize(const WriterEntry& entry)
{
    return static_cast<uint32_t>(kLocalHeaderSize + entry.name.size() + entry.extra.size());
}

uint32_t MainHeaderSize(const WriterMainHeader& header, bool withComment)
{
    return static_cast<uint32_t>(kMainHeaderSize + MainExtraBlock(header).size() +
                                 (withComment ? header.comment.size() : 0));
}

} // namespace

bool ArchiveWriter::StoredForms(std::vector<Bytes>& forms)
{
    forms.assign(entries.size(), Bytes());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!StoredForm(entries[i], forms[i]))
            return false;
    }
    return true;
}

bool ArchiveWriter::BuildVolumesAt(const std::vector<VolumeCut>& cuts, std::vector<Bytes>& volumes)
{
    std::vector<Bytes> forms;
    return StoredForms(forms) && AssembleVolumes(forms, cuts, volumes);
}

bool ArchiveWriter::AssembleVolumes(const std::vector<Bytes>& forms,
                                    const std::vector<VolumeCut>& cuts, std::vector<Bytes>& volumes)
{
    volumes.clear();
    Bytes volume = prefix;
    PutMainHeader(volume, mainHeader, true);
    auto nextVolume = [&]() {
        volumes.push_back(volume);
        volume.clear();
        PutMainHeader(volume, mainHeader, false);
    };

    size_t cut = 0;
    for (size_t e = 0; e <= entries.size(); ++e) {
        const bool isEntry = e < entries.size();
        const uint32_t total = isEntry ? static_cast<uint32_t>(forms[e].size()) : 0;
        uint32_t offset = 0;
        bool started = false;
        for (; cut < cuts.size() && cuts[cut].entry == e; ++cut) {
            uint32_t at = cuts[cut].storedOffset;
            if (!started && at == 0) {
                PutVolumeEnd(volume);
                nextVolume();
                continue;
            }
            if (!isEntry || at < offset || at > total)
                return false;
            const WriterEntry& entry = entries[e];
            PutLocalHeader(volume, entry, static_cast<uint8_t>(EntryFlags(entry) | kEntryContinues),
                           at - offset);
            volume.insert(volume.end(), forms[e].begin() + offset, forms[e].begin() + at);
            nextVolume();
            offset = at;
            started = true;
        }
        if (cut < cuts.size() && cuts[cut].entry < e)
            return false; // out of order
        if (!isEntry)
            break;
        PutLocalHeader(volume, entries[e], EntryFlags(entries[e]), total - offset);
        volume.insert(volume.end(), forms[e].begin() + offset, forms[e].end());
    }
    if (cut != cuts.size())
        return false;
    volume.insert(volume.end(), trailer.begin(), trailer.end());
    if (writeEndRecord)
        PutEndRecord(volume);
    volumes.push_back(volume);
    return true;
}

bool ArchiveWriter::BuildVolumes(uint32_t volumeSize, std::vector<Bytes>& volumes)
{
    std::vector<Bytes> forms;
    if (!StoredForms(forms))
        return false;
    // Every volume keeps room for a volume-end header after its last whole
    // entry (that room also holds the end record of the last volume).
    const uint32_t reserve = kLocalHeaderSize + static_cast<uint32_t>(trailer.size());
    const uint32_t freshUsed = MainHeaderSize(mainHeader, false);
    uint32_t used = static_cast<uint32_t>(prefix.size()) + MainHeaderSize(mainHeader, true);
    if (used + reserve > volumeSize)
        return false;

    std::vector<VolumeCut> cuts;
    for (size_t e = 0; e < entries.size(); ++e) {
        const uint32_t header = HeaderSize(entries[e]);
        const uint32_t total = static_cast<uint32_t>(forms[e].size());
        uint32_t offset = 0;
        for (;;) {
            const uint32_t room = volumeSize - used;
            const uint32_t rest = total - offset;
            if (uint64_t(header) + rest + reserve <= room) {
                used += header + rest;
                break;
            }
            // Split when at least one byte fits here and one is left for the
            // next volume; otherwise end the volume before the entry.
            uint32_t part = room > header ? room - header : 0;
            if (rest > 0 && part >= rest)
                part = rest - 1;
            if (rest > 0 && part >= 1) {
                offset += part;
                cuts.push_back({e, offset});
                used = freshUsed;
                continue;
            }
            if (offset != 0 || used == freshUsed)
                return false; // a fresh volume that cannot take anything
            cuts.push_back({e, 0});
            used = freshUsed;
        }
    }
    return AssembleVolumes(forms, cuts, volumes);
}

std::string NextVolumePath(const std::string& path)
{
    // Room for the longest growth: "-000" and ".mrv" after a name that had
    // no extension.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.resize(path.size() + 16, '\0');
    if (!NextVolumeName(buffer.data(), static_cast<uint32_t>(buffer.size())))
        return std::string();
    return buffer.data();
}

std::string VolumeName(const std::string& firstPath, uint32_t index)
{
    std::string path = firstPath;
    for (uint32_t i = 0; i < index && !path.empty(); ++i)
        path = NextVolumePath(path);
    return path;
}

std::vector<std::string> VolumePaths(const std::string& firstPath, size_t count)
{
    std::vector<std::string> paths;
    std::string path = firstPath;
    for (size_t i = 0; i < count; ++i) {
        if (i != 0)
            path = NextVolumePath(path);
        // The reader follows only names that fit its path buffers.
        if (path.empty() || path.size() >= kPathSize)
            return std::vector<std::string>();
        paths.push_back(path);
    }
    return paths;
}
