#include "ui/main_dialog.h"

#include <new>

#include "archive/archive_reader.h"
#include "extract/extract_all.h"
#include "platform/platform.h"
#include "ui/app.h"
#include "ui/archive_text.h"
#include "ui/file_dialog.h"
#include "report/message_reporter.h"
#include "report/message_text.h"
#include "report/string_ids.h"
#include "ui/portable/program_watch.h"
#include "ui/private_folder.h"
#include "ui/scripted_run.h"
#include "report/string_ids.h"

MainDialog::MainDialog() {}

MainDialog mainDialog;

INT_PTR MainDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return Initialize();
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kExtractButton:
            // Its button is disabled during a run, but a message may still
            // come from elsewhere.
            if (!running) {
                Extract();
            }
            return 0;
        case kChooseFolderButton:
            if (!running) {
                ChooseFolder();
            }
            return 0;
        case kAboutButton: {
            char shown[kAboutBoxTextSize];
            AboutBoxText(aboutText, shown, sizeof shown);
            MessageBoxA(window, shown, "A Propos de", MB_ICONINFORMATION);
            return 0;
        }
        case IDCANCEL:
            if (!AskToStop()) {
                EndDialog(window, 0);
            }
            return 1;
        default:
            return 0;
        }
    case WM_SYSCOMMAND:
    case WM_CLOSE:
        // A close request during a run asks whether to stop it instead.
        if ((message == WM_CLOSE || (wParam & 0xFFF0) == SC_CLOSE) && AskToStop()) {
            return 1;
        }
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
    ShowStatus(SourceLine, 0, sourcePath);
    {
        // The reader keeps the comment's bytes (and a zero after them) until
        // it goes, and the archive's file open: it goes at once.
        ArchiveReader reader(sourcePath, window, reporter);
        uint32_t commentLength;
        const char* comment = reader.IsOpen() ? reader.Comment(&commentLength) : nullptr;
        if (comment != nullptr && IsConfigurationString(comment)) {
            ApplyArchiveConfiguration(reader.NamesCodePage(), comment, commentLength, title);
        }
    }
    // /D= comes after the configuration and wins over it; a relative path is
    // taken from the program's folder, the current one since the window
    // was made.
    if (commandSwitches.destination[0] != 0) {
        const DWORD length =
            GetFullPathNameA(commandSwitches.destination, sizeof destination, destination, nullptr);
        if (length == 0 || length >= sizeof destination) {
            CopyText(destination, commandSwitches.destination, sizeof destination);
        }
    }

    SetDlgItemTextA(window, kDestinationLine, destination);
    // The folder is made when the extraction starts: nobody chooses it.
    if (UsesPrivateFolder()) {
        ShowWindow(GetDlgItem(window, kDestinationLine), SW_HIDE);
        ShowWindow(GetDlgItem(window, kChooseFolderButton), SW_HIDE);
    }
    if (title[0] != 0) {
        SetWindowTextA(GetParent(window), title);
    }
    if (aboutText[0] != 0) {
        EnableWindow(GetDlgItem(window, kAboutButton), TRUE);
    }
    return 1;
}

// The configuration's texts (destination, title, about text, command) are in
// the archive's code page. A comment that does not convert as a whole is not
// applied at all: a part of it could start a program with a look-alike name.
void MainDialog::ApplyArchiveConfiguration(uint32_t codePage, const char* comment, uint32_t length,
                                           char* title)
{
    // A UTF-16 unit, made of one byte at least, takes three bytes at most in UTF-8.
    const uint32_t size = length * 3 + 1;
    char* converted = new (std::nothrow) char[size];
    if (converted == nullptr) {
        return;
    }
    if (ConvertArchiveText(ArchiveTextCodePage(codePage), comment, static_cast<int>(length),
                           converted, static_cast<int>(size)) == NameConversion::Converted &&
        IsConfigurationString(converted)) {
        ApplyConfiguration(*this, converted, title);
    }
    delete[] converted;
}

bool MainDialog::UsesPrivateFolder() const
{
    return (runOptions & kRunInPrivateFolder) != 0 && commandSwitches.destination[0] == 0;
}

void MainDialog::Extract()
{
    Reporter reporter(RunUserInterface());
    // Installer mode: a folder that did not exist a moment ago, so that
    // nothing another process put there beforehand is extracted over or run.
    const bool privateFolder = UsesPrivateFolder();
    if (privateFolder && !CreatePrivateFolder(destination)) {
        reporter.Report(window, KindFatalError, IdCannotCreateFolder, destination);
        runOutcome.reported = reporter.Counts();
        PostMessageA(mainWindowHandle, WM_DESTROY, 0, 0);
        return;
    }
    // Which copy of the configured program the run writes, if any.
    ProgramWatch watch(destination, command);
    const bool mayRun = runAfter == 1 && MayStartProgram(commandSwitches, automatic == 1);
    job.archivePath = sourcePath;
    job.destination = destination;
    job.owner = window;
    job.display = this;
    job.convertName = ConvertStoredName;
    job.watch = mayRun ? &watch : nullptr;
    // The window answers during the run; these two must not start another
    // run or change its destination meanwhile.
    EnableWindow(GetDlgItem(window, kExtractButton), FALSE);
    EnableWindow(GetDlgItem(window, kChooseFolderButton), FALSE);
    running = true;
    ExtractOutcome outcome;
    runOutcome.extracted = ExtractAll(job, reporter, &outcome) == 1;
    runOutcome.walkEnded = outcome.walkEnded;
    // A truncated archive or a volume not given also fails the entry at work
    // its CRC check: the data is missing, not damaged.
    runOutcome.crcFailed = outcome.crcFailed && !outcome.archiveCut;
    running = false;
    ShowPending();
    runOutcome.reported = reporter.Counts();
    if (runOutcome.extracted) {
        // String 0 does not exist: the line is emptied.
        ShowStatus(EntryLine, 0, "");
        if (mayRun) {
            RunAfterExtraction(*this, watch);
        }
    }
    // On every way out: failed, cancelled, stopped, nothing started.
    if (privateFolder && !RemovePrivateFolder(destination)) {
        runOutcome.folderLeft = true;
        reporter.Report(window, KindWarning, IdFolderLeft, destination);
    }
    // One extraction attempt ends the program, whatever its outcome.
    PostMessageA(mainWindowHandle, WM_DESTROY, 0, 0);
}

void MainDialog::ChooseFolder()
{
    char fileName[kPathSize];
    char title[kFormatSize];
    CopyText(fileName, sourcePath, sizeof fileName);
    PlatformLoadString(IdChooseFolderTitle, title, sizeof title);
    FolderChooser chooser(window, nullptr, fileName, sizeof fileName, title);
    chooser.record.lpstrInitialDir = destination;
    if (chooser.Choose()) {
        SetDlgItemTextA(window, kDestinationLine, chooser.resultFolder);
        CopyText(destination, chooser.resultFolder, sizeof destination);
    }
}
