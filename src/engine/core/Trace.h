// Trace: a JSON-lines record of what the game did, one object a line with "frame" and "ev".
//
// Off unless a file is given. Callers on busy paths ask enabled() before building an event's
// fields, so a closed trace costs one branch and no JSON.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    // Opens `file` for writing; false (and the trace stays off) when it cannot be created.
    bool open(const std::string& file);
    bool enabled() const { return out_ != nullptr; }
    // True once a line could not be written (a full disk, /dev/full): the trace is incomplete.
    bool failed() const { return failed_; }
    void setFrame(long long frame) { frame_ = frame; }

    // Writes {"frame":F,"ev":EV, ...fields}. Each line is flushed so a killed process keeps it.
    void event(std::string_view ev, const nlohmann::json& fields = nlohmann::json::object());

    // Keeps events back until the first event of kind `ev` has been written, then writes them
    // after it: start-up lines logged before the first scene follow its "scene" event.
    void holdUntilFirst(std::string ev) { holdUntil_ = std::move(ev); }

private:
    void write(const nlohmann::ordered_json& line);

    std::unique_ptr<std::ofstream> out_;
    long long frame_ = 0;
    bool failed_ = false;
    std::string holdUntil_;
    std::vector<nlohmann::ordered_json> held_;
};

}  // namespace eng
