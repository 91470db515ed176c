// Log: the game's debug lines, exactly as written, one line each, to every attached sink.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    void write(std::string_view line) const {
        for (const auto& sink : sinks_) sink(line);
    }

private:
    std::vector<Sink> sinks_;
};

}  // namespace eng
