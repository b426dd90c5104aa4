// The one way the extraction side shows an error, warning or notice: a kind
// picks the box's English title and icon, the text comes from the string
// table (with one argument put in) or arrives finished.
#pragma once

#include "platform/platform.h"

enum {
    kFinishedText = -1,       // stringId meaning "the text is the whole message"
    kFormatBufferSize = 256,  // a format from the string table, 255 characters at most
    kComposedBufferSize = 512 // a composed message, 511 characters at most
};

// "Error", "Warning", "Fatal Error", "Information"; null for any other kind.
const char* MessageTitle(int kind);

// Shows nothing and returns 0 when `enabled` is 0, when the kind is not one of
// the four, or when no user interface is installed. Otherwise returns the
// box's result.
int ReportMessage(WindowHandle owner, int enabled, int kind, int stringId, const char* text);
// The same for a message its caller composed from string `stringId`: shown
// as it stands, counted by that id.
int ReportComposedMessage(WindowHandle owner, int enabled, int kind, int stringId,
                          const char* composed);

// The errors, warnings and notices reported so far in this process (through
// either operation, shown or not), leaving out the refusals of unsafe names
// (228, 230). A run compares the count at its end with the one at its start:
// whatever reported a failure, the run then failed.
unsigned ReportedFailureCount();
