// Trace: JSON lines, flushed one by one so a killed process keeps what it wrote.
#include "engine/core/Trace.h"

namespace eng {

// Turns events into JSON lines stamped with the frame last set. Without an open file they are
// dropped. During a hold they queue in memory, keeping the frame they were logged in.
bool Trace::open(const std::string& file) {
    auto out = std::make_unique<std::ofstream>(file, std::ios::out | std::ios::trunc);
    if (!*out) return false;
    out_ = std::move(out);
    return true;
}

void Trace::event(std::string_view ev, const nlohmann::json& fields) {
    if (!out_) return;
    nlohmann::ordered_json line;
    line["frame"] = frame_;
    line["ev"] = ev;
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (!holdUntil_.empty()) {
        if (ev != holdUntil_) {
            held_.push_back(std::move(line));
            return;
        }
        // Cleared once and for all: later events, of this kind or another, go straight out.
        holdUntil_.clear();
        write(line);
        for (const auto& h : held_) write(h);
        held_.clear();
        return;
    }
    write(line);
}

// Invalid UTF-8 is replaced, as dump() would otherwise throw.
void Trace::write(const nlohmann::ordered_json& line) {
    *out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_->flush();
    if (!*out_) failed_ = true;
}

}  // namespace eng
