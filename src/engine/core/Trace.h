// Trace: a JSON-lines record of what the game did, one object a line with "frame" and "ev".
//
// Off unless a file is given; an event on a closed trace costs one branch.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Trace {
public:
    // Opens `file` for writing; false (and the trace stays off) when it cannot be created.
    bool open(const std::string& file);
    bool enabled() const { return out_ != nullptr; }
    void setFrame(long long frame) { frame_ = frame; }

    // Writes {"frame":F,"ev":EV, ...fields}. Each line is flushed so a killed process keeps it.
    void event(std::string_view ev, const nlohmann::json& fields = nlohmann::json::object());

private:
    std::unique_ptr<std::ofstream> out_;
    long long frame_ = 0;
};

}  // namespace eng
