/*
 * Implements the Reporter. Each report is counted by kind before anything is shown, so the counts
 * hold even without a user interface. Questions go to the interface as messages of kind 0, and
 * each gets its negative answer when there is no interface.
 */
#include "report/message_reporter.h"

#include "report/string_ids.h"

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

int Reporter::Report(WindowHandle owner, int kind, int stringId, const char* text, int32_t number)
{
    // Counted whether or not a box can be shown, since the failure stays.
    switch (kind) {
    case KindError:
        ++counts.errors;
        break;
    case KindWarning:
        // These four ids (228, 230, 236, 237) count as refused names rather than warnings, so
        // Failures leaves them out.
        if (stringId == IdLeavesDestination || stringId == IdUnsafeName ||
            stringId == IdFolderIsFile || stringId == IdNoSuchDrive)
            ++counts.refusedNames;
        else
            ++counts.warnings;
        break;
    case KindFatalError:
        ++counts.fatalErrors;
        break;
    case KindInformation:
        ++counts.notices;
        break;
    // An unknown kind returns 0 before anything is counted or shown.
    default:
        return 0;
    }
    if (ui == nullptr)
        return 0;
    // A null text becomes empty, which keeps Message's rule that its text is never null.
    Message message = {kind, stringId, text != nullptr ? text : "", number};
    return ui->ShowMessage(owner, message);
}

bool Reporter::AskYesNo(WindowHandle owner, int stringId, int title)
{
    // Kind 0 marks a question; this one carries no text and no number.
    Message question = {0, stringId, "", 0};
    return ui != nullptr && ui->AskYesNo(owner, question, title);
}

bool Reporter::AskOkCancel(WindowHandle owner, int stringId, const char* text, int32_t number,
                           int title)
{
    Message question = {0, stringId, text != nullptr ? text : "", number};
    return ui != nullptr && ui->AskOkCancel(owner, question, title);
}

int Reporter::AskReplace(WindowHandle owner, const char* existingPath)
{
    return ui != nullptr ? ui->AskReplace(owner, existingPath) : ReplaceNo;
}
