/*
 * Prints the l command's listing: ListArchive runs the reader in list mode with a ListPrinter as
 * its lister, whose Archive prints the header and whose Entry prints a line per entry while adding
 * to the totals. Finish prints the totals only if Archive was called, so a run that never reached
 * the header prints no table. The helpers format each column at the fixed width the header uses.
 */
#include <cinttypes>
#include <cstdio>
#include <string>

#include "archive/records.h"
#include "platform/common/calendar.h"
#include "tools/console/console_text.h"
#include "archive/archive_reader.h"
#include "tools/mrvx/commands.h"
#include "tools/mrvx/entry_names.h"

namespace {

// "2024-03-05 14:07:09" in local time; blanks when there is no time.
std::string LocalTimeText(const EntryInfo& entry)
{
    FileTime utc = entry.writeTime;
    FileTime local = 0;
    // A zero write time means none was stored; both it and a failed conversion give 19 blanks, the
    // width of a date and time.
    if (utc == 0 || !PlatformFileTimeToLocalFileTime(utc, &local))
        return std::string(19, ' ');
    // FileTime counts 100 ns ticks since 1601, so a day is 86,400 s times 10,000,000 ticks; e.g. a
    // remainder of 508,290,000,000 ticks is 50,829 s, shown as 14:07:09.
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
    // One place per flag in the order D, R, H, S, A; a dot marks a flag that is not set.
    std::string text = ".....";
    if (attributes & kAttributeDirectory)
        text[0] = 'D';
    if (attributes & kAttributeReadOnly)
        text[1] = 'R';
    if (attributes & kAttributeHidden)
        text[2] = 'H';
    if (attributes & kAttributeSystem)
        text[3] = 'S';
    if (attributes & kAttributeArchive)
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
    // E.g. 250 packed of 1000 gives '  25%'; a packed size above the unpacked one gives more than
    // 100%.
    snprintf(text, sizeof text, "%4.0f%%",
             100.0 * static_cast<double>(packed) / static_cast<double>(unpacked));
    return text;
}

const char kRule[] = "------------------- ----- ------------ ------------ ----- -------------- "
                     "------------------------";

// The listing's lines, as the walk tells of the archive and its entries.
class ListPrinter final : public EntryLister {
public:
    explicit ListPrinter(const std::string& archive) : archive(archive) {}

    void Archive(const char* comment, bool solid) override
    {
        opened = true;
        printf("Archive: %s\n", ConsoleText(archive.c_str()).c_str());
        if (comment != nullptr)
            printf("Comment: %s\n", ConsoleText(LocalEntryName(comment).c_str()).c_str());
        if (solid)
            printf("Solid: entries continue the model of the entries before them\n");
        printf("%-19s %-5s %12s %12s %5s %-14s %s\n%s\n", "Date      Time", "Attr", "Size",
               "Packed", "Ratio", "Method", "Name", kRule);
    }

    void Entry(const EntryInfo& entry, uint64_t storedTotal, uint32_t parts) override
    {
        std::string method = MethodText(entry);
        // An entry stored over several volumes, e.g. in 3 parts, gets ' +2vol' after its method.
        if (parts > 1)
            method += " +" + std::to_string(parts - 1) + "vol";
        std::string name = LocalEntryName(entry.name);
        printf("%s %s %12" PRIu32 " %12" PRIu64 " %s %-14s %s\n", LocalTimeText(entry).c_str(),
               AttributeText(entry.attributes).c_str(), entry.unpackedSize, storedTotal,
               RatioText(storedTotal, entry.unpackedSize).c_str(), method.c_str(),
               name.empty() ? "(no name)" : ConsoleText(name.c_str()).c_str());
        totalSize += entry.unpackedSize;
        totalPacked += storedTotal;
        (entry.directory ? folders : files) += 1;
    }

    // The totals, under a listing that was begun.
    void Finish() const
    {
        if (!opened)
            return;
        // The blank 25-wide field covers the date (19), a space and the attributes (5), so the
        // totals fall under Size and Packed.
        printf("%s\n%-25s %12" PRIu64 " %12" PRIu64 " %s %u files, %u folders\n", kRule, "",
               totalSize, totalPacked, RatioText(totalPacked, totalSize).c_str(), files, folders);
    }

private:
    // A reference: the string given to the constructor must outlive the printer, as
    // options.archive does in ListArchive.
    const std::string& archive;
    bool opened = false;
    uint64_t totalSize = 0;
    uint64_t totalPacked = 0;
    unsigned files = 0;
    unsigned folders = 0;
};

} // namespace

int ListArchive(const ExtractOptions& options, const std::string& archive, ConsoleUi& ui)
{
    // The header shows the archive as the user typed it, while the job reads the absolute core
    // path.
    ListPrinter printer(options.archive);
    ExtractJob job;
    job.archivePath = archive.c_str();
    job.password = options.password.c_str();
    job.mode = ExtractMode::List;
    job.lister = &printer;
    ExtractOutcome outcome;
    // A disabled bar: RunCompleted clears the bar it is given, and a listing shows no progress.
    ProgressBar none(false);
    bool completed = RunCompleted(job, ui, none, outcome);
    // Called whatever the run's outcome, so a listing cut short still gets totals for the entries
    // it printed.
    printer.Finish();
    return ExitCodeOf(ui, completed);
}
