// One line on stderr that shows how far a long job is: a bar, the percentage
// and the current item. Drawn only on a terminal, at most ten times a second,
// and wiped before anything else is printed.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class ProgressBar {
public:
    // enabled: normally StderrIsTerminal() and not asked to be quiet.
    explicit ProgressBar(bool enabled) : enabled(enabled) {}
    ~ProgressBar() { Clear(); }

    void Start(uint64_t totalUnits);
    void SetItem(const std::string& name);
    void Advance(uint64_t units);
    // Removes the line so that a message can be printed on a clean line;
    // the next Advance draws it again.
    void Clear();
    bool Enabled() const { return enabled; }

private:
    void Draw(bool force);

    bool enabled;
    bool shown = false;
    uint64_t total = 0;
    uint64_t done = 0;
    std::string item;
    std::chrono::steady_clock::time_point lastDraw;
};
