// Composing a message from a string-table format and its one text argument,
// cut at the result buffer. The formats of the string table hold at most one
// "%s"; anything else after a "%" is copied as it stands, so a format never
// reads an argument that was not given.
#pragma once

#include <cstdint>

// Returns the length of the result (at most size - 1; size > 0). The same
// formatter as the reporter's (ui/portable/message_text.cpp).
uint32_t FormatWithText(char* result, uint32_t size, const char* format, const char* text);
