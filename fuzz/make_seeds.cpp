// Writes the starting corpus of each fuzz target into <folder>/<target>/:
// well-formed archives of every kind the reader knows, coded streams of
// several orders, and typical names and configuration strings. Good inputs
// let the fuzzer start deep inside the formats instead of at their doors.
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decoder/encode_entry.h"
#include "decoder/model.h"
#include "tools/writer/archive_writer.h"

namespace {

bool Save(const std::string& path, const Bytes& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && ok;
}

Bytes Text(size_t size, uint32_t seed)
{
    static const char* const words[] = {"the ",     "archive ", "entry ", "model ",
                                        "data\r\n", "of ",      "a "};
    Bytes bytes;
    uint32_t x = seed;
    while (bytes.size() < size) {
        x = x * 1103515245u + 12345u;
        const char* w = words[(x >> 16) % 7];
        bytes.insert(bytes.end(), w, w + std::string(w).size());
    }
    bytes.resize(size);
    return bytes;
}

class Sink : public ByteSink {
public:
    bool PutBytes(const uint8_t* data, size_t count) override
    {
        bytes.insert(bytes.end(), data, data + count);
        return true;
    }
    Bytes bytes;
};

bool ArchiveSeeds(const std::string& folder)
{
    std::vector<ArchiveWriter> archives(14);
    archives[0].Add(StoredEntry("a.txt", Text(300, 1)));
    archives[1].Add(CompressedEntry("a.txt", Text(3000, 2), 6, 1));
    archives[1].Add(CompressedEntry("b.bin", Text(500, 3), 16, 1));
    archives[2].mainHeader.archiveFlags = 0x40;
    archives[2].Add(CompressedEntry("dir\\one", Text(2000, 4), 4, 1));
    archives[2].Add(CompressedEntry("dir\\two", Text(2000, 5), 1, 1));
    archives[3].Add(DirectoryEntry("dir"));
    archives[3].Add(StoredEntry("dir\\x", Text(10, 6)));
    archives[3].mainHeader.comment = "A comment\nover two lines";
    {
        WriterEntry timed = StoredEntry("a", Text(40, 7));
        AppendUtRecord(timed.extra, 0x01D9000000000000ull, 0x01D9000000000000ull,
                       0x01D9100000000000ull);
        archives[4].Add(timed);
    }
    archives[5].mainHeader.comment = "@@1|{DEFAULT}\\sub|Title|About|run.exe|Go?";
    archives[5].Add(StoredEntry("x", Text(20, 8)));
    archives[6].Add(StoredEntry("..\\x", Text(5, 9)));
    archives[6].Add(StoredEntry("C:\\abs\\x", Text(5, 10)));
    archives[7].prefix = Bytes(700, 0x90);
    archives[7].Add(StoredEntry("a", Text(50, 11)));
    archives[7].Add(StoredEntry("a", Text(60, 12)));
    // Names with "/": a separator for the system, so for every walk too.
    archives[8].Add(DirectoryEntry("d/e/"));
    archives[8].Add(StoredEntry("d/e\\f.txt", Text(30, 13)));
    archives[8].Add(StoredEntry("a/b\\..\\..\\x", Text(10, 14)));
    archives[8].Add(StoredEntry("a/b/c/d\\..\\..\\..\\..\\..\\y", Text(10, 15)));
    archives[9].Add(DirectoryEntry("."));
    archives[9].Add(StoredEntry("//srv/share/x", Text(10, 16)));
    archives[9].Add(CompressedEntry("p/q//r.bin", Text(900, 17), 6, 1));
    // The names' code page in the main header's extra block: UTF-8 names,
    // one of them not UTF-8; a record among others; records a reader must
    // take for none (code page 0, a length that runs past the block).
    archives[10].mainHeader.codePage = 65001;
    archives[10].Add(StoredEntry("\xe6\x97\xa5\\\xf0\x9f\x98\x80.txt", Text(20, 18)));
    archives[10].Add(StoredEntry("caf\xe9\\\xe6\\x", Text(20, 19)));
    archives[11].mainHeader.codePage = 1251;
    AppendUtRecord(archives[11].mainHeader.extraBlock, 1, 2, 3);
    archives[11].mainHeader.comment = "@@1|{DEFAULT}|\xcf\xf0\xe8\xe2\xe5\xf2";
    archives[11].Add(StoredEntry("\xcf\xf0\xe8\xe2\xe5\xf2\\\xec\xe8\xf0", Text(20, 20)));
    AppendSubRecord(archives[12].mainHeader.extraBlock, 0x5043, Bytes(2, 0));
    archives[12].Add(StoredEntry("a", Text(10, 21)));
    archives[13].mainHeader.extraBlock = {'C', 'P', 9, 0, 0xE9, 0xFD};
    archives[13].Add(StoredEntry("\xe9", Text(10, 22)));
    int n = 0;
    for (ArchiveWriter& writer : archives) {
        Bytes body;
        if (!writer.Build(body))
            return false;
        // Script bytes: OK answers, replace answers, no entry limit, files present.
        Bytes input = {0x0F, 0x1B, 0x00, static_cast<uint8_t>(n & 1)};
        input.insert(input.end(), body.begin(), body.end());
        if (!Save(folder + "/archive/seed" + std::to_string(n++), input))
            return false;
    }
    return true;
}

bool DecodeSeeds(const std::string& folder)
{
    int n = 0;
    for (int order : {2, 4, 6, 16}) {
        ModelHeap heap;
        if (!heap.heapReserve(1))
            return false;
        Model model(heap);
        Sink sink;
        Bytes data = Text(4000, static_cast<uint32_t>(order));
        if (!encodeEntry(model, data.data(), data.size(), order, sink))
            return false;
        Bytes input = {static_cast<uint8_t>(order - 1), 0x00, 0xFF, 0x10};
        input.insert(input.end(), sink.bytes.begin(), sink.bytes.end());
        if (!Save(folder + "/decode/seed" + std::to_string(n++), input))
            return false;
    }
    // A fresh order-6 entry followed by its continuation, split in the middle.
    ModelHeap heap;
    if (!heap.heapReserve(1))
        return false;
    Model model(heap);
    Sink first, second;
    Bytes a = Text(3000, 40), b = Text(3000, 41);
    if (!encodeEntry(model, a.data(), a.size(), 6, first) ||
        !encodeEntry(model, b.data(), b.size(), 1, second))
        return false;
    // The target splits the stream in halves; bytes after an entry's end are
    // never read, so the shorter part is padded to the other's length.
    const size_t half = std::max(first.bytes.size(), second.bytes.size());
    first.bytes.resize(half, 0);
    second.bytes.resize(half, 0);
    Bytes input = {0x00, static_cast<uint8_t>((6 - 2) << 1), 0xFF, 0x10};
    input.insert(input.end(), first.bytes.begin(), first.bytes.end());
    input.insert(input.end(), second.bytes.begin(), second.bytes.end());
    return Save(folder + "/decode/seed" + std::to_string(n), input);
}

bool TextSeeds(const std::string& folder, const std::string& target, uint8_t control,
               const std::vector<std::string>& texts)
{
    int n = 0;
    for (const std::string& text : texts) {
        Bytes input = {control};
        input.insert(input.end(), text.begin(), text.end());
        if (!Save(folder + "/" + target + "/seed" + std::to_string(n++), input))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_seeds <folder with archive/ decode/ path/ configuration/>\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = ArchiveSeeds(folder) && DecodeSeeds(folder) &&
              TextSeeds(folder, "path", 0,
                        {"a\\b\\c.txt", "..\\..\\x", "a\\..\\..\\x", "a/b\\..\\c", "C:", "C:x",
                         "\\\\srv\\share\\x", "dir\\.. \\x", "x\\.\\.\\y.", "CON", "a:stream",
                         "a/b\\..\\..\\x", "a/b/c\\..\\..\\..\\..\\x", "//srv/share/x", "/x",
                         "C:/x", "a//..//..//x", "\x95\x5C/..\\..\\x", "d/"}) &&
              TextSeeds(folder, "configuration", 0x0C,
                        {"@@1|{DEFAULT}|Title|About", "@@0|{TEMP}\\x|T|A|run.exe|Question?",
                         "@@||||||||", "plain comment"});
    if (!ok) {
        fprintf(stderr, "make_seeds: could not write the seeds\n");
        return 1;
    }
    return 0;
}
