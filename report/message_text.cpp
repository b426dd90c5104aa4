/*
 * Formats the program's messages without printf. Compose walks a format one character at a time
 * through a bounded Writer, putting in the single text argument for %s and the number for %i and
 * %d. ComposeMessage loads a string-table format, or takes a finished text as it stands.
 * ComposeQuestion then cuts that result on a character boundary so it fits a box.
 */
#include "report/message_text.h"

#include "pathutil/pathutil.h"
#include "report/message_reporter.h"

namespace {

// Keeps one byte free for the terminator: Put and PutText stop writing once used reaches size - 1,
// and the rest is dropped without notice.
struct Writer {
    char* output;
    uint32_t size;
    uint32_t used;

    void Put(char c)
    {
        if (used + 1 < size)
            output[used++] = c;
    }
    void PutText(const char* text)
    {
        for (; *text != '\0' && used + 1 < size; ++text)
            output[used++] = *text;
    }
};

void PutNumber(Writer& writer, int32_t number)
{
    // The largest magnitude, 2147483648, has 10 digits, so 12 bytes are enough; the sign is
    // written separately.
    char digits[12];
    int count = 0;
    // Unsigned so that the most negative value has a magnitude too.
    uint32_t magnitude =
        number < 0 ? 0u - static_cast<uint32_t>(number) : static_cast<uint32_t>(number);
    // Digits come out lowest first and are written back in reverse: -305 stores '5', '0', '3' and
    // puts "-305". The do/while makes 0 give "0".
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        writer.Put('-');
    while (count > 0)
        writer.Put(digits[--count]);
}

} // namespace

// The one formatter of the program. The status line and the replace text
// take only their first "%s" (`textOnce`), so that a second conversion in a
// format never reads an argument that was not given; the reporter's formats
// may also hold %i/%d, for the volume prompt's number.
static uint32_t Compose(char* output, uint32_t size, const char* format, const char* text,
                        int32_t number, bool textOnce)
{
    if (output == nullptr || size == 0)
        return 0;
    Writer writer = {output, size, 0};
    if (format == nullptr)
        format = "";
    if (text == nullptr)
        text = "";
    bool textUsed = false;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            writer.Put(*p);
            continue;
        }
        char conversion = p[1];
        // With textOnce a second %s falls through to the last branch, which copies the '%' alone;
        // the 's' is then copied as a plain character. For example, "%s and %s" with "a" gives "a
        // and %s".
        if (conversion == 's' && !(textOnce && textUsed)) {
            writer.PutText(text);
            textUsed = true;
            ++p;
        } else if ((conversion == 'i' || conversion == 'd') && !textOnce) {
            PutNumber(writer, number);
            ++p;
        } else if (conversion == '%') {
            writer.Put('%');
            ++p;
        } else {
            // A lone '%' at the end of a format also lands here: p[1] is the terminator, so the
            // '%' is copied and the loop ends.
            writer.Put('%');
        }
    }
    // The Writer keeps used at most size - 1, so the terminator always fits.
    output[writer.used] = '\0';
    return writer.used;
}

void FormatMessageText(char* output, uint32_t size, const char* format, const char* text,
                       int32_t number)
{
    Compose(output, size, format, text, number, false);
}

uint32_t FormatWithText(char* result, uint32_t size, const char* format, const char* text)
{
    return Compose(result, size, format, text, 0, true);
}

void ComposeMessage(const Message& message, char* output, uint32_t size)
{
    // For a finished text, the text is copied as the whole message, and a '%' in it is not a
    // conversion.
    if (message.stringId == kFinishedText) {
        CopyText(output, message.text, size);
        return;
    }
    // Zeroed so that a string that fails to load gives an empty format, and so an empty message.
    char format[kFormatBufferSize] = {};
    PlatformLoadString(message.stringId, format, sizeof format);
    FormatMessageText(output, size, format, message.text, message.number);
}

void ComposeQuestion(const Message& question, char* output, uint32_t size)
{
    char full[kComposedBufferSize];
    ComposeMessage(question, full, sizeof full);
    const char* end = full;
    // Advances by whole characters through PlatformCharNext. It stops before a character that
    // would end past 255 bytes or past size - 1, so a double-byte character is never split.
    while (*end != '\0') {
        const char* next = PlatformCharNext(end);
        if (next - full > kFormatBufferSize - 1 || static_cast<uint32_t>(next - full) > size - 1)
            break;
        end = next;
    }
    CopyText(output, full, static_cast<uint32_t>(end - full) + 1);
}
