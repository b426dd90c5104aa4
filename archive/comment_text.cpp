#include <cstring>

#include "archive/archive_reader.h"
#include "report/message_reporter.h"
#include "report/string_ids.h"

char* CommentToText(const char* comment, Reporter& reporter)
{
    if (comment == nullptr || comment[0] == '\0')
        return nullptr;
    // Room for a carriage return before every line feed, and the zero.
    size_t length = strlen(comment);
    size_t lineFeeds = 0;
    for (size_t i = 0; i < length; ++i)
        lineFeeds += comment[i] == '\n';
    char* text = PlatformAllocTextBlock(length + lineFeeds + 1);
    if (text == nullptr) {
        reporter.Report(nullptr, KindWarning, IdOutOfMemory, "");
        return nullptr;
    }
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        // A line feed that opens the comment stays alone, like one that
        // already follows a carriage return.
        if (comment[i] == '\n' && i > 0 && comment[i - 1] != '\r')
            text[used++] = '\r';
        text[used++] = comment[i];
    }
    text[used] = '\0';
    return text;
}
