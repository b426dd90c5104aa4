/*
 * Draws a one-line progress bar on stderr and redraws it in place with a carriage return. Start
 * resets the counts and forces a draw. SetItem and Advance redraw only when at least 100 ms have
 * passed since the last draw. Clear blanks the line and marks it as not shown, so the next draw
 * happens whatever the timer says. Nothing is printed while the bar is disabled.
 */
#include "tools/console/progress_bar.h"

#include <cstdio>

#include "tools/console/console_text.h"
#include "tools/console/terminal.h"

void ProgressBar::Start(uint64_t totalUnits)
{
    total = totalUnits;
    done = 0;
    Draw(true);
}

void ProgressBar::SetItem(const std::string& name)
{
    item = name;
    Draw(false);
}

void ProgressBar::Advance(uint64_t units)
{
    done += units;
    // The clamp keeps the percentage at or below 100 when more units arrive than Start announced.
    if (done > total)
        done = total;
    Draw(false);
}

void ProgressBar::Clear()
{
    if (!enabled || !shown)
        return;
    fprintf(stderr, "\r%*s\r", TerminalColumns() - 1, "");
    fflush(stderr);
    shown = false;
}

void ProgressBar::Draw(bool force)
{
    if (!enabled)
        return;
    auto now = std::chrono::steady_clock::now();
    if (!force && shown && now - lastDraw < std::chrono::milliseconds(100))
        return;
    lastDraw = now;
    int columns = TerminalColumns() - 1;
    int barWidth = columns >= 60 ? 30 : 10;
    // A total of 0 counts as complete. Example: 30 of 120 units gives 25%, and a 30-wide bar then
    // gets 25*30/100 = 7 filled cells.
    unsigned percent = total == 0 ? 100 : static_cast<unsigned>(done * 100 / total);
    int filled = static_cast<int>(percent * static_cast<unsigned>(barWidth) / 100);
    std::string line = "[";
    line.append(static_cast<size_t>(filled), '#');
    line.append(static_cast<size_t>(barWidth - filled), '.');
    char figures[16];
    snprintf(figures, sizeof figures, "] %3u%% ", percent);
    line += figures;
    // The end of a long name says more than its start.
    std::string name = ConsoleText(item.c_str());
    // The bar part is 1 + barWidth + 7 characters, which is 38 for a 30-wide bar. The name gets
    // the columns that are left.
    size_t room = static_cast<size_t>(columns) > line.size() ? columns - line.size() : 0;
    if (name.size() > room) {
        // This keeps the last room-3 bytes so that "..." and the tail fit. Example: a 50-byte name
        // with room 20 is cut at byte 33, keeping 17 bytes. When room is 3 or less, the name is
        // dropped.
        size_t cut = name.size() - (room > 3 ? room - 3 : 0);
        // Cut between characters, never inside one's UTF-8 bytes.
        while (cut < name.size() && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            ++cut;
        name = room > 3 ? "..." + name.substr(cut) : std::string();
    }
    line += name;
    fprintf(stderr, "\r%-*s", columns, line.c_str());
    fflush(stderr);
    shown = true;
}
