// A component that records every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng::testing {

struct Journal {
    std::vector<std::string> lines;
    // Compares whole lines, so a caller passes label and hook together, as in "a1:start".
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // Gives the position of the first match. A line that was never written gives -1, which is less
    // than every real position.
    std::ptrdiff_t indexOf(const std::string& line) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
};

// Writes each hook as label, colon and hook name: a probe labelled "h" notes "h:awake". Distinct
// labels keep probes that share a journal apart.
class Probe : public Component {
public:
    Probe(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationQuit() override { note("quit"); }

private:
    void note(const char* hook) { journal_.lines.push_back(label_ + ":" + hook); }
    // Held by reference and not owned, so the journal must outlive the probe, whose last hooks may
    // run during engine teardown.
    Journal& journal_;
    std::string label_;
};

}  // namespace eng::testing
