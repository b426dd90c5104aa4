// The three commands. Each returns the process exit code.
#pragma once

#include <memory>

#include "extract/extract_all.h"
#include "tools/console/exit_codes.h"
#include "tools/mrvx/ahead_decoder.h"
#include "tools/mrvx/console_ui.h"
#include "tools/mrvx/extract_options.h"

int ListArchive(const ExtractOptions& options, const std::string& archive, ConsoleUi& ui);
int TestArchive(const ExtractOptions& options, const std::string& archive, ConsoleUi& ui,
                ProgressBar& bar);
int ExtractArchive(const ExtractOptions& options, const std::string& archive,
                   const std::string& destination, ConsoleUi& ui, ProgressBar& bar);

// Runs `job` (its messages to `ui`) and says whether it completed: failures
// that are warnings alone leave the other entries done; an error, a CRC
// mismatch or an empty file (said here) do not.
bool RunCompleted(const ExtractJob& job, ConsoleUi& ui, ProgressBar& bar, ExtractOutcome& outcome);
// The exit code the counts of a run call for.
int ExitCodeOf(const ConsoleUi& ui, bool succeeded);
// Blocks of 32 KiB in the archive's entries: the progress bar's full length.
// 0 when the archive cannot be walked (the walk's messages are not shown).
uint64_t CountProgressSteps(const std::string& archive, const ExtractOptions& options);
// The threads that decode ahead of the run's walk, started; null when -j 1
// or when the archive has one model (or is not whole): the walk reads it all.
std::unique_ptr<AheadDecoder> DecodeAhead(const ExtractOptions& options, const std::string& archive,
                                          ProgressDisplay* display);
