// The exit codes of both tools, the ones common archivers use, so that
// scripts written for those read ours the same way.
#pragma once

enum ExitCode {
    ExitOk = 0,        // everything done
    ExitWarning = 1,   // done, but something was skipped or not fully applied
    ExitFatal = 2,     // an error stopped the work or damaged data was found
    ExitUsage = 7,     // the command line was wrong
    ExitMemory = 8,    // not enough memory
    ExitStopped = 255, // the user stopped the work
};
