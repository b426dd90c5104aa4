#include "tools/mrvx/console_progress.h"

void ConsoleProgress::ShowStatus(StatusLine, int, const char* text)
{
    // The entry, or the volume being read.
    if (text != nullptr)
        bar.SetItem(text);
}

void ConsoleProgress::ShowProgress(ProgressChange change, uint32_t)
{
    // The bar counts the blocks of the whole archive, not of one entry.
    if (change == ProgressStep)
        bar.Advance(1);
}
