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
