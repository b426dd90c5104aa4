// Issue 27, the program the run step starts. Faults caught: a program the
// archive holds started although this run did not write it (kept after
// "&Non" or under /S, refused, damaged), so that a file planted earlier under
// its name in {DEFAULT} or {TEMP} runs; a program the archive does not hold no
// longer started (an update that starts the program it updates); an entry
// matched to the command by another rule than the run step's own (".exe"
// added, words with spaces, both slashes, "..", case on Windows).
#include <gtest/gtest.h>

#include <string>

#include "extract/extract_all.h"
#include "tests/archive/extraction_fixture.h"
#include "ui/portable/configuration.h"
#include "ui/portable/program_watch.h"

namespace {

// The program's path as the run step finds it once the run is over.
ProgramWatch::State StateAfterRun(Extraction& run, ArchiveWriter& writer, const char* command)
{
    ProgramWatch watch(run.destination.c_str(), command);
    if (!run.Write(writer)) {
        return ProgramWatch::NotHeld;
    }
    Reporter reporter(run.userInterface);
    ExtractJob job;
    job.archivePath = run.archive.c_str();
    job.destination = run.destination.c_str();
    job.display = &run.display;
    job.watch = &watch;
    ExtractAll(job, reporter);
    char line[kCommandLineSize];
    char program[kPathSize];
    EXPECT_EQ(BuildCommandLine(line, run.destination.c_str(), command, program), CommandLineBuilt)
        << command;
    return watch.StateOf(program);
}

TEST(ProgramWatch, OnlyACopyThisRunWroteIsStarted)
{
    struct Case {
        const char* what;
        const char* entry;   // the archive's entry (with "data.txt" after it)
        const char* command; // the configuration's command
        bool planted;        // a file is in its place before the run
        int answer;          // to the replace question
        ProgramWatch::State expected;
    } cases[] = {
        {"written", "setup.exe", "setup.exe /q", false, ReplaceYes, ProgramWatch::Written},
        {"replaced", "setup.exe", "setup.exe /q", true, ReplaceYes, ProgramWatch::Written},
        {"kept after No", "setup.exe", "setup.exe /q", true, ReplaceNo, ProgramWatch::NotWritten},
        {"kept, .exe added", "setup.exe", "setup /q", true, ReplaceNo, ProgramWatch::NotWritten},
        {"kept, words with a space", "Mon outil.exe", "Mon outil /x", true, ReplaceNo,
         ProgramWatch::NotWritten},
        {"kept, slashes and dots", "bin\\setup.exe", "bin/./x/../setup.exe", true, ReplaceNo,
         ProgramWatch::NotWritten},
        {"kept, quoted", "bin\\setup.exe", "\"bin\\setup.exe\" /q", true, ReplaceNo,
         ProgramWatch::NotWritten},
        {"not in the archive", "other.exe", "setup.exe /q", true, ReplaceNo, ProgramWatch::NotHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extraction run;
        ASSERT_TRUE(MakeDirectoryChain((run.destination + "\\bin").c_str()));
        if (c.planted) {
            ASSERT_TRUE(
                WriteWholeFile(run.Out(c.entry == std::string("other.exe") ? "setup.exe" : c.entry),
                               TextBytes("planted")));
        }
        run.ui.replaceAnswers.push_back(c.answer);
        ArchiveWriter writer;
        writer.Add(StoredEntry(c.entry, TextBytes("program")));
        writer.Add(StoredEntry("data.txt", TextBytes("data")));
        EXPECT_EQ(StateAfterRun(run, writer, c.command), c.expected);
    }
}

TEST(ProgramWatch, ADamagedCopyIsNotStartedAndAnEarlierGoodOneStays)
{
    {
        Extraction run;
        WriterEntry damaged = StoredEntry("setup.exe", TextBytes("program"));
        damaged.useCrc = true;
        damaged.crc = 1;
        ArchiveWriter writer;
        writer.Add(damaged);
        EXPECT_EQ(StateAfterRun(run, writer, "setup.exe"), ProgramWatch::NotWritten);
    }
    {
        // Written by the first entry, kept by the second ("&Non"): the copy
        // on the disk is the one this run wrote.
        Extraction run;
        run.ui.replaceAnswers.push_back(ReplaceNo);
        ArchiveWriter writer;
        writer.Add(StoredEntry("setup.exe", TextBytes("program")));
        writer.Add(StoredEntry("setup.exe", TextBytes("program 2")));
        EXPECT_EQ(StateAfterRun(run, writer, "setup.exe"), ProgramWatch::Written);
    }
}

// A program named by a run of more words than the watch keeps: any program
// it did not keep may be one the run did not write, and is not started.
TEST(ProgramWatch, ARunPastTheTableStartsNothingUnrecorded)
{
    std::string command;
    for (char word = 'a'; word <= 't'; ++word) {
        command += std::string(command.empty() ? "" : " ") + word;
    }
    ProgramWatch watch("C:\\dest", command.c_str());
    watch.FileDone("C:\\dest\\a b", true);
    EXPECT_EQ(watch.StateOf("C:\\dest\\a b"), ProgramWatch::Written);
    EXPECT_EQ(watch.StateOf("C:\\dest\\other"), ProgramWatch::NotHeld);
    // Seventeen words: past the sixteen runs (32 names) the watch keeps.
    watch.FileDone("C:\\dest\\a b c d e f g h i j k l m n o p q", false);
    EXPECT_EQ(watch.StateOf("C:\\dest\\other"), ProgramWatch::NotWritten);
    // What was kept still answers.
    EXPECT_EQ(watch.StateOf("C:\\dest\\a b"), ProgramWatch::Written);
}

// A path no run of the command's words names is not kept: it cannot fill the
// table.
TEST(ProgramWatch, KeepsOnlyPathsTheCommandCouldName)
{
    ProgramWatch watch("C:\\dest", "setup /q");
    watch.FileDone("C:\\dest\\other.exe", false);
    watch.FileDone("C:\\dest\\sub\\setup.exe", false);
    EXPECT_EQ(watch.StateOf("C:\\dest\\other.exe"), ProgramWatch::NotHeld);
    watch.FileDone("C:\\dest\\setup.exe", false);
    EXPECT_EQ(watch.StateOf("C:\\dest\\setup.exe"), ProgramWatch::NotWritten);
    watch.FileDone("C:\\dest\\setup", true);
    EXPECT_EQ(watch.StateOf("C:\\dest\\setup"), ProgramWatch::Written);
}

} // namespace
