// The reader's own report: the message is composed into the reader's buffer,
// so that its last text stays at hand, then shown as it stands.
#include "archive/archive_reader.h"
#include "pathutil/pathutil.h"
#include "report/message_reporter.h"
#include "report/message_text.h"

void ArchiveReader::ReportReaderMessage(int kind, int stringId, const char* text)
{
    char format[kFormatBufferSize] = {};
    if (stringId == kFinishedText)
        CopyText(format, "%s", sizeof format);
    else
        PlatformLoadString(stringId, format, sizeof format);
    FormatMessageText(messageBuffer, sizeof messageBuffer, format, text);
    // The composed text goes on as it stands, so that it is not formatted a
    // second time; the count goes by the message's own id.
    ReportComposedMessage(ownerWindow, messagesEnabled, kind, stringId, messageBuffer);
}
