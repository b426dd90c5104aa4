// The reader's own report: its messages go to the run's reporter, in boxes
// owned by the reader's window.
#include "archive/archive_reader.h"

void ArchiveReader::ReportReaderMessage(int kind, int stringId, const char* text)
{
    reporter->Report(ownerWindow, kind, stringId, text);
}
