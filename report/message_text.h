// A tiny formatter for the program's one-argument message formats, so that
// no text ever reaches a printf-like routine as a format.
#pragma once

#include <cstdint>

// Writes `format` into `output` (size bytes, always terminated, cut when
// full): %s takes `text`, %i and %d take `number`, %% is a percent sign; any
// other "%" is copied as it stands. The text itself is copied verbatim.
void FormatMessageText(char* output, uint32_t size, const char* format, const char* text,
                       int32_t number = 0);

// The same for the string-table formats shown in the dialogs, which hold at
// most one "%s": returns the length of the result (at most size - 1; size > 0).
uint32_t FormatWithText(char* result, uint32_t size, const char* format, const char* text);

struct Message;

// A message as the program's string table words it: the format of its
// string with its arguments put in, or a finished text verbatim (a "%" in it
// is no conversion); cut at `size` - 1 bytes.
void ComposeMessage(const Message& message, char* output, uint32_t size);
// A question's text the same way, cut to the 255 characters a box takes, on
// a character boundary so that no lone lead byte of a double-byte character
// ends it. `output` holds at least 256 bytes.
void ComposeQuestion(const Message& question, char* output, uint32_t size);
