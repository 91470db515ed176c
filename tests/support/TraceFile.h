// TraceFile: a launch's JSON-lines trace read back, all events or those of one kind, in order.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

// Every event when `ev` is empty, else those whose "ev" is `ev`.
inline std::vector<nlohmann::json> readTrace(const std::filesystem::path& file, const std::string& ev = {}) {
    std::vector<nlohmann::json> found;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        auto event = nlohmann::json::parse(line);
        if (ev.empty() || event["ev"] == ev) found.push_back(std::move(event));
    }
    return found;
}

}  // namespace testsupport
