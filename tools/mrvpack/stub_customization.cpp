/*
 * Builds the self-extractor's icon and version changes from the options and applies them to the
 * stub image in memory. The icon file is read whole, capped in size, and parsed into images. The
 * changed stub replaces the caller's bytes only when the rewrite succeeds.
 */
#include "tools/mrvpack/stub_customization.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/mrvpack/stub_resources.h"

namespace {

// Larger than any icon file whose images could fit before the archive.
const size_t kMaxIconFile = 16 << 20;

bool ReadIcon(const std::string& path, std::vector<IconImage>& images, std::string& error)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open the icon " + path + ": " + strerror(errno);
        return false;
    }
    Bytes bytes;
    uint8_t buffer[65536];
    size_t got;
    // Reading stops once the buffer has passed the cap, so an oversized file is never read in
    // full. It is still reported as too large below.
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= kMaxIconFile)
        bytes.insert(bytes.end(), buffer, buffer + got);
    bool failed = ferror(file) != 0;
    fclose(file);
    if (failed) {
        error = "cannot read the icon " + path;
        return false;
    }
    if (bytes.size() > kMaxIconFile) {
        error = "the icon " + path +
                " is too large: the self-extractor's archive must start "
                "within its first 100,000 bytes";
        return false;
    }
    std::string problem;
    if (!ReadIconFile(bytes, images, problem)) {
        error = "the icon " + path + " " + problem;
        return false;
    }
    return true;
}

} // namespace

bool CustomizeStub(const PackOptions& options, const std::string& stubPath, Bytes& stub,
                   std::string& error)
{
    StubResourceChanges changes;
    changes.version = options.versionFields;
    // The icon file is read only when a path is given; version fields are copied as they are.
    if (!options.iconPath.empty() && !ReadIcon(options.iconPath, changes.icon, error))
        return false;
    // With nothing to change, the stub bytes stay exactly as given.
    if (changes.Empty())
        return true;
    Bytes changed;
    std::string problem;
    if (!ApplyStubResources(stub, changes, changed, problem)) {
        error = "cannot give the stub " + stubPath + " an icon or version information: " + problem;
        return false;
    }
    // `stub` is replaced only after a successful rewrite, so a failure leaves it untouched.
    stub.swap(changed);
    return true;
}
