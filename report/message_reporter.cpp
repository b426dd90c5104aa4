#include "report/message_reporter.h"

#include "pathutil/pathutil.h"
#include "report/message_text.h"
#include "report/string_ids.h"
#include "report/user_interface.h"

// Every message of a known kind tells that something went wrong, except the
// refusals to extract an unsafe name: those entries are left out on purpose.
// Counted whether or not a box can be shown, since the failure stays.
static unsigned failuresReported = 0;

static void CountFailure(int kind, int stringId)
{
    if (MessageTitle(kind) == nullptr)
        return;
    if (stringId == IdLeavesDestination || stringId == IdUnsafeName)
        return;
    ++failuresReported;
}

unsigned ReportedFailureCount()
{
    return failuresReported;
}

const char* MessageTitle(int kind)
{
    switch (kind) {
    case KindError:
        return "Error";
    case KindWarning:
        return "Warning";
    case KindFatalError:
        return "Fatal Error";
    case KindInformation:
        return "Information";
    default:
        return nullptr;
    }
}

static int ShowReportedMessage(WindowHandle owner, int enabled, int kind, int stringId,
                               const char* text)
{
    if (enabled == 0)
        return 0;
    const char* title = MessageTitle(kind);
    UserInterface* ui = CurrentUserInterface();
    if (title == nullptr || ui == nullptr)
        return 0;
    char message[kComposedBufferSize];
    if (stringId == kFinishedText) {
        // Taken verbatim: a "%" in a finished text is not a conversion.
        CopyText(message, text != nullptr ? text : "", sizeof message);
    } else {
        char format[kFormatBufferSize] = {};
        PlatformLoadString(stringId, format, sizeof format);
        FormatMessageText(message, sizeof message, format, text);
    }
    return ui->ShowMessage(owner, message, title, kind);
}

int ReportMessage(WindowHandle owner, int enabled, int kind, int stringId, const char* text)
{
    CountFailure(kind, stringId);
    return ShowReportedMessage(owner, enabled, kind, stringId, text);
}

int ReportComposedMessage(WindowHandle owner, int enabled, int kind, int stringId,
                          const char* composed)
{
    CountFailure(kind, stringId);
    return ShowReportedMessage(owner, enabled, kind, kFinishedText, composed);
}
