#include "tools/mrvx/console_progress.h"

void ConsoleProgress::ShowStatus(int kind, int, const char* text)
{
    // Kind 1 names the entry; kind 0 the volume being read.
    if ((kind == 1 || kind == 0) && text != nullptr)
        bar.SetItem(text);
}

void ConsoleProgress::ShowProgress(int kind, uint32_t)
{
    // The bar counts the blocks of the whole archive, not of one entry.
    if (kind == 1)
        bar.Advance(1);
}
