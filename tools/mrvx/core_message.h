// The core's messages on the console, until the reporter hands them over
// as (kind, string id, argument): a message arrives finished, a French
// format of the string table with a name from the archive or a path put in.
#pragma once

#include <string>

// The message in English (tools/mrvx/english_messages.h): the format it was
// made from is found, its argument taken out and shown as ConsoleText shows
// any name (control characters escaped, UTF-8 kept), a core path in its
// local form. The format's own line breaks become `lineBreak`. A text made
// from no format is shown whole as a name is.
std::string CoreMessageText(const char* text, const char* lineBreak);
