// Texts on their way to the console.
#pragma once

#include <string>

// The one way a text reaches the console. Control characters (0x01-0x1F,
// 0x7F and, in UTF-8, U+0080-U+009F) are shown escaped: \t, \n, \r, and
// \xNN for the others. The core's messages come from a CP1252 string table
// while names on a POSIX system are UTF-8: a text that is not valid UTF-8 is
// taken as CP1252 (Latin-1 above 0x9F, its 0x80-0x9F shown as \xNN) and
// converted. No byte is dropped.
std::string ConsoleText(const char* text);
// A byte count for people: 512 B, 3.4 KiB, 12.0 MiB, 1.2 GiB.
std::string HumanSize(unsigned long long bytes);
