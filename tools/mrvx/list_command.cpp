#include <cinttypes>
#include <cstdio>
#include <string>

#include "archive/records.h"
#include "platform/common/calendar.h"
#include "tools/console/console_text.h"
#include "tools/mrvx/archive_walk.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/entry_names.h"

namespace {

// "2024-03-05 14:07:09" in local time; blanks when there is no time.
std::string LocalTimeText(const EntryInfo& entry)
{
    FileTime utc = entry.writeTime;
    FileTime local = 0;
    if (utc == 0 || !PlatformFileTimeToLocalFileTime(utc, &local))
        return std::string(19, ' ');
    const uint64_t ticksPerDay = 864000000000ull;
    CalendarDate date = DateFromDaysSince1601(static_cast<int64_t>(local / ticksPerDay));
    uint64_t seconds = (local % ticksPerDay) / 10000000ull;
    char text[40];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02u:%02u:%02u", date.year, date.month, date.day,
             static_cast<unsigned>(seconds / 3600), static_cast<unsigned>(seconds / 60 % 60),
             static_cast<unsigned>(seconds % 60));
    return text;
}

std::string AttributeText(uint32_t attributes)
{
    std::string text = ".....";
    if (attributes & 0x10)
        text[0] = 'D';
    if (attributes & 0x01)
        text[1] = 'R';
    if (attributes & 0x02)
        text[2] = 'H';
    if (attributes & 0x04)
        text[3] = 'S';
    if (attributes & 0x20)
        text[4] = 'A';
    return text;
}

std::string MethodText(const EntryInfo& entry)
{
    char text[40];
    if (entry.directory) {
        snprintf(text, sizeof text, "-");
    } else if (entry.method == kMethodStored) {
        snprintf(text, sizeof text, "Stored");
    } else if (entry.method == kMethodCompressed) {
        unsigned order = static_cast<unsigned>(CodingOrder(entry.codingParameters));
        unsigned mib = CodingModelMiB(entry.codingParameters);
        // Order 1 goes on with the model of the entry before.
        if (order == 1)
            snprintf(text, sizeof text, "PPMd:o+:%uM", mib);
        else
            snprintf(text, sizeof text, "PPMd:o%u:%uM", order, mib);
    } else {
        snprintf(text, sizeof text, "Method%u", entry.method);
    }
    std::string result = text;
    if (entry.scrambled)
        result += " Scr";
    return result;
}

std::string RatioText(uint64_t packed, uint64_t unpacked)
{
    if (unpacked == 0)
        return "    -";
    char text[16];
    snprintf(text, sizeof text, "%4.0f%%",
             100.0 * static_cast<double>(packed) / static_cast<double>(unpacked));
    return text;
}

} // namespace

int ListArchive(const ExtractOptions& options, const std::string& archive, ConsoleUi& ui)
{
    Reporter reporter(&ui);
    ArchiveReader reader(archive.c_str(), nullptr, reporter);
    ArchiveWalk walk(reader, ui);
    if (!walk.Open(options.password.c_str(), nullptr))
        return ExitCodeOf(ui, false);

    const char* rule = "------------------- ----- ------------ ------------ ----- -------------- "
                       "------------------------";
    printf("Archive: %s\n", ConsoleText(options.archive.c_str()).c_str());
    if (reader.Comment() != nullptr)
        printf("Comment: %s\n", ConsoleText(LocalEntryName(reader.Comment()).c_str()).c_str());
    if (reader.IsSolid())
        printf("Solid: entries continue the model of the entries before them\n");
    printf("%-19s %-5s %12s %12s %5s %-14s %s\n%s\n", "Date      Time", "Attr", "Size", "Packed",
           "Ratio", "Method", "Name", rule);
    uint64_t totalSize = 0;
    uint64_t totalPacked = 0;
    unsigned files = 0;
    unsigned folders = 0;
    while (walk.Next()) {
        const EntryInfo& entry = walk.entry;
        std::string when = LocalTimeText(entry);
        std::string attributes = AttributeText(entry.attributes);
        std::string method = MethodText(entry);
        uint32_t size = entry.unpackedSize;
        std::string name = walk.localName;
        bool folder = entry.directory;
        if (!walk.SkipData())
            break;
        if (walk.parts > 1)
            method += " +" + std::to_string(walk.parts - 1) + "vol";
        printf("%s %s %12" PRIu32 " %12" PRIu64 " %s %-14s %s\n", when.c_str(), attributes.c_str(),
               size, walk.storedTotal, RatioText(walk.storedTotal, size).c_str(), method.c_str(),
               name.empty() ? "(no name)" : ConsoleText(name.c_str()).c_str());
        totalSize += size;
        totalPacked += walk.storedTotal;
        (folder ? folders : files) += 1;
    }
    printf("%s\n%-25s %12" PRIu64 " %12" PRIu64 " %s %u files, %u folders\n", rule, "", totalSize,
           totalPacked, RatioText(totalPacked, totalSize).c_str(), files, folders);
    return ExitCodeOf(ui, walk.AtEnd());
}
