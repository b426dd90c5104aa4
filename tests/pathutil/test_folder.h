// A fresh folder under the temporary folder for one test, named in the
// core's path form (backslashes) and removed with its contents at the end.
#pragma once

#include <string>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    bool Made() const { return made; }
    // The folder followed by a backslash and `name`.
    std::string Path(const std::string& name = "") const;

private:
    std::string folder;
    bool made = false;
};
