// A throw-away folder tree for one extraction: the destination sits three
// levels below a private root, so that a name which climbs out of it lands
// somewhere this helper can see and report.
#pragma once

#include <string>
#include <vector>

class ScratchTree {
public:
    ScratchTree();
    ~ScratchTree();
    bool Made() const { return made; }
    // Native paths of the archive file and the destination folder.
    const std::string& ArchivePath() const { return archive; }
    const std::string& Destination() const { return destination; }
    // The same in the core's form (backslashes).
    static std::string CoreForm(std::string path);
    // Everything under the root that is neither the archive, the folders
    // leading to the destination, nor inside the destination.
    std::vector<std::string> StrayPaths() const;

private:
    std::string root, parent, archive, destination;
    bool made = false;
};
