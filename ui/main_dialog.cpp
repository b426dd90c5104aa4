#include "resources/dialog_ids.h"
#include "ui/main_dialog.h"

#include <commctrl.h>
#include <new>

#include "archive/archive_reader.h"
#include "extract/extract_all.h"
#include "platform/platform.h"
#include "ui/app.h"
#include "ui/file_dialog.h"
#include "report/message_reporter.h"
#include "report/message_text.h"
#include "ui/scripted_run.h"

MainDialog mainDialog;

namespace {

enum {
    kSourceLine = IDC_SOURCE_LINE,
    kStatusLine = IDC_STATUS_LINE,
    kProgressBar = IDC_PROGRESS_BAR,
    kDestinationLine = IDC_DESTINATION_LINE,
    kChooseFolderButton = IDC_CHOOSE_FOLDER,
    kExtractButton = IDC_EXTRACT,
    kAboutButton = IDC_ABOUT,
    kHiddenCancelButton = IDC_HIDDEN_CANCEL,
    kChooseFolderTitle = 219,
    kFormatSize = 128,
    // A 127-character format and a 259-character argument.
    kStatusSize = 388,
};

} // namespace

INT_PTR MainDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return Initialize();
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kExtractButton:
            Extract();
            return 0;
        case kChooseFolderButton:
            ChooseFolder();
            return 0;
        case kAboutButton: {
            char shown[kAboutBoxTextSize];
            AboutBoxText(aboutText, shown, sizeof shown);
            MessageBoxA(window, shown, "A Propos de", MB_ICONINFORMATION);
            return 0;
        }
        case IDCANCEL:
            EndDialog(window, 0);
            return 1;
        default:
            return 0;
        }
    case WM_SYSCOMMAND:
    case WM_CLOSE:
        return HandleCloseMessages(message, wParam);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 1;
    default:
        return 0;
    }
}

INT_PTR MainDialog::Initialize()
{
    char title[kTitleSize] = {};
    Reporter reporter(RunUserInterface());
    ArchiveReader* reader = new (std::nothrow) ArchiveReader(sourcePath, window, reporter);
    if (reader == nullptr) {
        return 0;
    }
    ShowStatus(SourceLine, 0, sourcePath);
    const char* comment;
    uint32_t commentLength;
    // The reader keeps the comment's bytes (and a zero after them) until it goes.
    if (reader->ReadComment(comment, commentLength) && IsConfigurationString(comment)) {
        ApplyConfiguration(*this, comment, title);
    }
    delete reader;
    // /D= comes after the configuration and wins over it; a relative path is
    // taken from the current folder now, before anything changes it.
    if (commandSwitches.destination[0] != 0) {
        const DWORD length =
            GetFullPathNameA(commandSwitches.destination, sizeof destination, destination, nullptr);
        if (length == 0 || length >= sizeof destination) {
            CopyText(destination, commandSwitches.destination, sizeof destination);
        }
    }

    SetDlgItemTextA(window, kDestinationLine, destination);
    if (title[0] != 0) {
        SetWindowTextA(GetParent(window), title);
    }
    if (aboutText[0] != 0) {
        EnableWindow(GetDlgItem(window, kAboutButton), TRUE);
    }
    return 1;
}

void MainDialog::Extract()
{
    Reporter reporter(RunUserInterface());
    ExtractJob job;
    job.archivePath = sourcePath;
    job.destination = destination;
    job.owner = window;
    job.display = this;
    runOutcome.extracted = ExtractAll(job, reporter) == 1;
    runOutcome.reported = reporter.Counts();
    if (runOutcome.extracted) {
        // String 0 does not exist: the line is emptied.
        ShowStatus(EntryLine, 0, "");
        if (runAfter == 1 && MayStartProgram(commandSwitches, automatic == 1)) {
            RunAfterExtraction(*this);
        }
    }
    // One extraction attempt ends the program, whatever its outcome.
    PostMessageA(mainWindowHandle, WM_DESTROY, 0, 0);
}

void MainDialog::ChooseFolder()
{
    char fileName[kPathSize];
    char title[kFormatSize];
    CopyText(fileName, sourcePath, sizeof fileName);
    PlatformLoadString(kChooseFolderTitle, title, sizeof title);
    FolderChooser chooser(window, nullptr, fileName, sizeof fileName, title);
    chooser.record.lpstrInitialDir = destination;
    if (chooser.Choose()) {
        SetDlgItemTextA(window, kDestinationLine, chooser.resultFolder);
        CopyText(destination, chooser.resultFolder, sizeof destination);
    }
}

void MainDialog::ShowStatus(StatusLine line, int stringId, const char* text)
{
    if (line == SourceLine) {
        char name[kPathSize];
        CopyText(name, FindFileNamePart(text), sizeof name);
        SetDlgItemTextA(window, kSourceLine, name);
    } else if (line == EntryLine) {
        char format[kFormatSize];
        char argument[kPathSize];
        char composed[kStatusSize];
        PlatformLoadString(stringId, format, sizeof format);
        CopyText(argument, text, sizeof argument);
        SlashesToBackslashes(argument);
        FormatWithText(composed, sizeof composed, format, argument);
        SetDlgItemTextA(window, kStatusLine, composed);
    }
}

void MainDialog::ShowProgress(ProgressChange change, uint32_t value)
{
    if (change == ProgressRestart) {
        // The bar's range is 16 bits wide.
        SendDlgItemMessageA(window, kProgressBar, PBM_SETRANGE, 0, MAKELPARAM(0, value & 0xFFFF));
        SendDlgItemMessageA(window, kProgressBar, PBM_SETSTEP, 1, 0);
        SendDlgItemMessageA(window, kProgressBar, PBM_SETPOS, 0, 0);
    } else if (change == ProgressStep) {
        SendDlgItemMessageA(window, kProgressBar, PBM_STEPIT, 0, 0);
    }
}
