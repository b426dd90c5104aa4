// Archives spread over volumes, run through the real program. Faults caught:
// a prompt for a volume that is there; no prompt, or one with the wrong
// title, number or path, for a missing one; OK taken as "go on" while the
// file is still missing; Cancel not ending the split entry with its CRC
// warning, or the run going on after it; the source line not showing the
// volume being read.
#include <windows.h>

#include <vector>

#include "resources/strings.h"
#include "tests/gui/scenario.h"

namespace {

const char kVolumeTitle[] = "Quillmont";

std::string VolumePrompt(int number, const std::string& path)
{
    std::string format;
#define MRV_STRING_CASE(symbol, id, where, text, english)                                          \
    if (id == 83)                                                                                  \
        format = text;
    MRV_STRING_TABLE(MRV_STRING_CASE)
#undef MRV_STRING_CASE
    std::string text;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%i") == 0) {
            text += std::to_string(number);
            ++i;
        } else if (format.compare(i, 2, "%s") == 0) {
            text += path;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text.substr(0, 255);
}

std::string Pattern(size_t size)
{
    std::string bytes(size, 0);
    unsigned x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

struct VolumeSet {
    std::string split = Pattern(50000);
    std::string later = "entr\351e suivante";
};

// setup.exe (the stub and the first volume) and the volumes after it: the
// entry split.bin is cut at 10,000 stored bytes, and later.txt follows a
// volume-end header in the third volume. Volumes whose index is in `leftOut`
// are not written; `volumes` keeps every one.
bool MakeVolumes(Scenario& s, const VolumeSet& set, const std::vector<size_t>& leftOut,
                 std::vector<Bytes>& volumes)
{
    std::string stub;
    if (!s.Check(s.ReadFile(s.stubPath, stub), "stub read from " + s.stubPath))
        return false;
    ArchiveWriter writer;
    writer.prefix = TextBytes(stub);
    writer.Add(StoredEntry("split.bin", TextBytes(set.split)));
    writer.Add(StoredEntry("later.txt", TextBytes(set.later)));
    if (!s.Check(writer.BuildVolumesAt({{0, 10000}, {1, 0}}, volumes) && volumes.size() == 3,
                 "three volumes built"))
        return false;
    std::vector<std::string> paths = VolumePaths(s.Path("setup.exe"), volumes.size());
    for (size_t i = 0; i < volumes.size(); ++i) {
        bool skip = false;
        for (size_t j : leftOut)
            skip = skip || j == i;
        if (!skip && !s.WriteFile(paths[i], std::string(volumes[i].begin(), volumes[i].end())))
            return false;
    }
    return true;
}

void CheckExtracted(Scenario& s, const VolumeSet& set, bool later)
{
    std::string content;
    s.Check(s.ReadFile(s.Path("split.bin"), content) && content == set.split,
            "split entry completed from the next volume");
    if (later)
        s.Check(s.ReadFile(s.Path("later.txt"), content) && content == set.later,
                "entry after the volume-end header extracted");
    else
        s.Check(!s.Exists(s.Path("later.txt")), "the run ends before the next entry");
}

void VolumesPresent(Scenario& s)
{
    VolumeSet set;
    std::vector<Bytes> volumes;
    if (!MakeVolumes(s, set, {}, volumes) || !s.Launch() || !s.WaitForMain())
        return;
    ClickItem(s.mainDialog, kExtractButton);
    s.ExpectEndWithoutBox(nullptr);
    CheckExtracted(s, set, true);
}

void VolumeMissingThenProvided(Scenario& s)
{
    VolumeSet set;
    std::vector<Bytes> volumes;
    if (!MakeVolumes(s, set, {1}, volumes) || !s.Launch() || !s.WaitForMain())
        return;
    ClickItem(s.mainDialog, kExtractButton);
    const std::string prompt = VolumePrompt(1, s.Path("setup-000.mrv"));
    HWND box = s.WaitForBox(kVolumeTitle);
    if (box == nullptr)
        return;
    s.CheckText(ItemText(box, kMessageBoxText), prompt, "prompt for volume 1");
    s.Check(GetDlgItem(box, IDOK) != nullptr && GetDlgItem(box, IDCANCEL) != nullptr,
            "OK and Cancel");
    const HWND owner = GetWindow(box, GW_OWNER);
    s.Check(owner != nullptr && GetAncestor(owner, GA_ROOT) == s.mainWindow,
            "owned by the program's window");
    s.Answer(box, IDOK, "OK while the volume is still missing");
    box = s.WaitForBox(kVolumeTitle);
    if (box == nullptr)
        return;
    s.CheckText(ItemText(box, kMessageBoxText), prompt, "the same prompt again");
    s.WriteFile(s.Path("setup-000.mrv"), std::string(volumes[1].begin(), volumes[1].end()));
    s.Answer(box, IDOK, "OK once the volume is there");
    s.ExpectEndWithoutBox(nullptr);
    CheckExtracted(s, set, true);
}

void VolumeCancel(Scenario& s)
{
    VolumeSet set;
    std::vector<Bytes> volumes;
    if (!MakeVolumes(s, set, {1}, volumes) || !s.Launch() || !s.WaitForMain())
        return;
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox(kVolumeTitle);
    if (box == nullptr)
        return;
    s.Answer(box, IDCANCEL, "prompt cancelled");
    box = s.WaitForBox("Warning");
    if (box == nullptr)
        return;
    s.CheckText(ItemText(box, kMessageBoxText), "split.bin Erreur CRC !",
                "CRC warning for the split entry");
    s.Answer(box, IDOK, "CRC warning answered");
    s.ExpectEndWithoutBox(nullptr);
    s.Check(s.Exists(s.Path("split.bin")), "the short file stays");
    std::string content;
    s.Check(s.ReadFile(s.Path("split.bin"), content) && content.size() < set.split.size(),
            "the split entry ends short");
    s.Check(!s.Exists(s.Path("later.txt")), "the run ends at the split entry");
}

// The third volume is missing: while its prompt is up, the source line shows
// the second volume, the one the run has moved to.
void VolumeSourceLine(Scenario& s)
{
    VolumeSet set;
    std::vector<Bytes> volumes;
    if (!MakeVolumes(s, set, {2}, volumes) || !s.Launch() || !s.WaitForMain())
        return;
    s.CheckText(ItemText(s.mainDialog, kSourceLine), "setup.exe", "source line before the run");
    ClickItem(s.mainDialog, kExtractButton);
    HWND box = s.WaitForBox(kVolumeTitle);
    if (box == nullptr)
        return;
    s.CheckText(ItemText(box, kMessageBoxText), VolumePrompt(2, s.Path("setup-001.mrv")),
                "prompt for volume 2");
    s.CheckText(ItemText(s.mainDialog, kSourceLine), "setup-000.mrv",
                "source line shows the new volume");
    // Refused at a volume-end header: the walk ends without a warning.
    s.Answer(box, IDCANCEL, "prompt cancelled");
    s.ExpectEndWithoutBox(nullptr);
    CheckExtracted(s, set, false);
}

} // namespace

const ScenarioEntry volumeScenarios[] = {
    {"volumes_present", VolumesPresent},
    {"volume_missing_then_provided", VolumeMissingThenProvided},
    {"volume_cancel", VolumeCancel},
    {"volume_source_line", VolumeSourceLine},
    {nullptr, nullptr},
};
