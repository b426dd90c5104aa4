// Faults caught, with the real Win32 platform layer: an archive appended to
// a real program image not found (or a decoy in the image taken for it);
// the program no longer running with the archive behind it; times, attributes
// and directories not reaching the real file system.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/archive/extraction_fixture.h"

namespace {

// In the 100-nanosecond units of FILETIME, where one second is 10000000; every entry's last-write
// time is expected at or from this value.
const FileTime kStampAsUtc = 127197767060000000ULL; // 2004-01-28 15:18:26 UTC

// Reads the file's last-write time as the raw 64-bit FILETIME count, the same layout as FileTime.
// Returns false when the file cannot be opened or its time cannot be read.
bool LastWrite(const std::string& path, FileTime* time)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    FILETIME write;
    BOOL got = GetFileTime(file, nullptr, nullptr, &write);
    CloseHandle(file);
    *time = (static_cast<uint64_t>(write.dwHighDateTime) << 32) | write.dwLowDateTime;
    return got != 0;
}

// Runs the program with its own quoted path as the command line and waits up to 30 seconds.
// Returns its exit code, or 0xFFFFFFFF when it cannot start; after a timeout GetExitCodeProcess
// gives STILL_ACTIVE.
DWORD RunProgram(const std::string& path)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string commandLine = "\"" + path + "\"";
    if (!CreateProcessA(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

TEST(AppendedArchive, FoundInAProgramImageAndExtractedIntoARealFolder)
{
    Extraction run;
    Bytes host;
    ASSERT_TRUE(ReadWholeFile(MRV_APPENDED_HOST, host));
    // The scan gives up after 100,000 steps: the image must stay below that.
    ASSERT_LT(host.size(), 90000u);

    ArchiveWriter writer;
    // The archive is written after the host image bytes, so the reader must locate it inside a
    // real program file.
    writer.prefix = host;
    writer.mainHeader.comment = "@@configuration";
    writer.Add(DirectoryEntry("docs"));
    WriterEntry readOnly = StoredEntry("docs\\read-only.txt", TextBytes("ro"), 0x303C7A4D);
    // 0x21 is read-only plus archive, 0x20 archive alone and 0x01 read-only alone, so the
    // read-only bit is checked below in each combination.
    readOnly.attributes = 0x21;
    writer.Add(readOnly);
    WriterEntry plain = StoredEntry("plain.txt", TextBytes("plain"), 0x303C7A4D);
    plain.attributes = 0x20;
    writer.Add(plain);
    WriterEntry onlyReadOnly = StoredEntry("only-ro.txt", TextBytes("r"), 0x303C7A4D);
    onlyReadOnly.attributes = 0x01;
    writer.Add(onlyReadOnly);
    WriterEntry withUt = StoredEntry("ut.bin", Pattern(40000), 0x303C7A4D);
    // The record's time is the stamp plus 7.5 seconds (7 * 10000000 + 5000000), and the extracted
    // file is expected at the stamp plus 6 seconds.
    AppendUtRecord(withUt.extra, 5, 6, kStampAsUtc + 7 * 10000000ULL + 5000000ULL);
    writer.Add(withUt);
    writer.Add(CompressedEntry("packed.txt", TextBytes(std::string(50000, 'p') + "end"), 6, 2));
    run.archive = run.folder.Path("setup.exe");
    ASSERT_TRUE(run.Write(writer));

    // The image must still run with the archive behind it; the host is expected to exit with 7.
    EXPECT_EQ(RunProgram(run.archive), 7u);

    Reporter reporter(&run.ui);
    // A separate reader, deleted before the extraction, checks that the main header's comment is
    // found through the image.
    ArchiveReader* commentReader =
        new (std::nothrow) ArchiveReader(run.archive.c_str(), nullptr, reporter);
    ASSERT_NE(commentReader, nullptr);
    ASSERT_TRUE(commentReader->IsOpen());
    uint32_t commentLength = 0;
    const char* comment = commentReader->Comment(&commentLength);
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(std::string(comment, commentLength), "@@configuration");
    delete commentReader;

    EXPECT_EQ(run.RunFile(), 1);
    EXPECT_TRUE(run.ui.messages.empty());

    Bytes out;
    ASSERT_TRUE(run.Extracted("docs\\read-only.txt", out));
    EXPECT_EQ(out, TextBytes("ro"));
    ASSERT_TRUE(run.Extracted("ut.bin", out));
    EXPECT_EQ(out, Pattern(40000));
    ASSERT_TRUE(run.Extracted("packed.txt", out));
    EXPECT_EQ(out, TextBytes(std::string(50000, 'p') + "end"));

    EXPECT_EQ(GetFileAttributesA(run.Out("docs").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesA(run.Out("docs\\read-only.txt").c_str()) & 0x01, 0x01u);
    EXPECT_EQ(GetFileAttributesA(run.Out("only-ro.txt").c_str()) & 0x01, 0x01u);
    EXPECT_EQ(GetFileAttributesA(run.Out("plain.txt").c_str()) & 0x01, 0u);

    // Every entry lands on kStampAsUtc except ut.bin, which is expected 6 seconds past it.
    struct Case {
        const char* name;
        FileTime expected;
    } times[] = {
        {"docs\\read-only.txt", kStampAsUtc},
        {"plain.txt", kStampAsUtc},
        {"only-ro.txt", kStampAsUtc},
        {"ut.bin", kStampAsUtc + 6 * 10000000ULL},
    };
    for (const Case& c : times) {
        FileTime written = 0;
        ASSERT_TRUE(LastWrite(run.Out(c.name), &written)) << c.name;
        EXPECT_EQ(written, c.expected) << c.name;
    }

    // Read-only files would stop the folder's removal.
    SetFileAttributesA(run.Out("docs\\read-only.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(run.Out("only-ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
