// The core's messages on the console.
#pragma once

#include <string>

// A message arrives finished: a format of the string table with a name from
// the archive put in. The format's own line breaks become `lineBreak`; the
// name is shown as ConsoleText shows any name, its control characters
// escaped, its UTF-8 kept. The two are told apart by finding the format the
// message was made from; a text made from none is shown whole as a name is.
std::string CoreMessageText(const char* text, const char* lineBreak);
