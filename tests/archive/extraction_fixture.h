// One extraction run over an archive made by the writer, in a fresh folder,
// with every box, question and status line recorded.
#pragma once

#include <cstdio>
#include <new>
#include <string>

#include "archive/archive_reader.h"
#include "extract/extract_all.h"
#include "tests/pathutil/test_folder.h"
#include "tests/support/recording_ui.h"
#include "tools/writer/archive_writer.h"

inline Bytes Pattern(size_t size, uint32_t seed = 1)
{
    Bytes bytes(size);
    // Mixing the seed through a multiplier makes neighbouring seeds start far apart. Each step is
    // a 32-bit linear congruence whose bits 16 to 23 become the byte, so the same seed always
    // gives the same bytes.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

inline Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline bool ReadWholeFile(const std::string& corePath, Bytes& bytes)
{
    FILE* file = fopen(NativePath(corePath).c_str(), "rb");
    if (file == nullptr)
        return false;
    // Cleared only after the open succeeds, so a missing file leaves the caller's bytes as they
    // were.
    bytes.clear();
    uint8_t buffer[65536];
    size_t got;
    // Reads 64 KiB at a time until fread returns nothing.
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return true;
}

inline bool WriteWholeFile(const std::string& corePath, const Bytes& bytes)
{
    FILE* file = fopen(NativePath(corePath).c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty vector skips fwrite and still leaves an empty file. Checking fclose catches
    // buffered writes that fail on close.
    bool written = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

struct Extraction {
    TestFolder folder;
    RecordingUi ui;
    // Where the run's messages and questions go: `ui` unless a test brings
    // its own.
    UserInterface* userInterface = &ui;
    RecordingDisplay display;
    // The last run's reporter counts.
    ReportCounts counts;
    // These initializers call folder.Path, so folder must stay declared above them; members are
    // built in declaration order.
    std::string archive = folder.Path("test.mrv");
    std::string destination = folder.Path("out");

    bool Write(ArchiveWriter& writer) { return writer.WriteFile(NativePath(archive)); }

    // ExtractAll on the archive file as it stands, as the program runs it.
    int RunFile(int32_t entryLimit = -1, ExtractMode mode = ExtractMode::Write)
    {
        // The reporter lives only for this run, so its counts are copied into `counts` before it
        // goes away.
        Reporter reporter(userInterface);
        ExtractJob job;
        job.archivePath = archive.c_str();
        job.destination = destination.c_str();
        job.display = &display;
        job.mode = mode;
        job.entryLimit = entryLimit;
        int result = ExtractAll(job, reporter);
        counts = reporter.Counts();
        return result;
    }

    int Run(ArchiveWriter& writer, int32_t entryLimit = -1)
    {
        // Returns -1 when the archive cannot be written, so a failed write is told apart from the
        // 0 and 1 the tests expect from ExtractAll.
        if (!Write(writer))
            return -1;
        return RunFile(entryLimit);
    }

    // Joined with a backslash, the separator the destination paths use here.
    std::string Out(const std::string& name) const { return destination + "\\" + name; }
    bool Extracted(const std::string& name, Bytes& bytes) const
    {
        return ReadWholeFile(Out(name), bytes);
    }
    bool Exists(const std::string& name) const { return PlatformFileExists(Out(name).c_str()); }

    // "kind|title|text" of every box, for compact comparisons.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const RecordedMessage& m : ui.messages)
            boxes.push_back(std::to_string(m.kind) + "|" + m.title + "|" + m.text);
        return boxes;
    }
};

inline std::string Box(int kind, int id, const std::string& argument)
{
    static const char* titles[] = {"", "Error", "Warning", "Fatal Error", "Information"};
    // Builds the same "kind|title|text" string as Boxes. kind indexes the five titles and must be
    // 0 to 4; for example, Box(1, 206, "") gives "1|Error|" followed by MessageText(206, "").
    return std::to_string(kind) + "|" + titles[kind] + "|" + MessageText(id, argument);
}
