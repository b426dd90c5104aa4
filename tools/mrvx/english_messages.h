// The core's messages as mrvx's console shows them: English wordings keyed
// by the string ids of resources/strings.h (the stub keeps its French
// table), with the same arguments in the same order.
#pragma once

#include <string>

// The English format of string `id`: %s for the text, %i for a number, %%
// for a percent sign. Null for an id the table lacks.
const char* EnglishFormat(int id);

// The message of string `id` with `shownArgument` (already as the console
// shows it) and `number` put in; the format's own line breaks become
// `lineBreak`. Empty for an id the table lacks.
std::string EnglishMessage(int id, const std::string& shownArgument, int number,
                           const char* lineBreak);
