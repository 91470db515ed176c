// AnalyticsOutbox: the durable local queue of analytics events, one JSON object a line.
//
// Each append is written and fsync'ed before it returns, so a killed process (or a lost power
// supply) keeps every event already reported. A line torn by a crash is fenced off by a newline
// before the next append and skipped by readOutbox. Nothing here needs a network; an uploader
// would read the file and truncate what it sent.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class AnalyticsOutbox {
public:
    using Reporter = std::function<void(std::string_view line)>;

    // The file (and its folder) is created at the first append.
    AnalyticsOutbox(std::filesystem::path file, Reporter report);
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // False when the event could not be made durable; `report` has been told why.
    bool append(const nlohmann::json& event);
    const std::filesystem::path& file() const { return file_; }

private:
    bool openFile();
    bool writeAll(std::string_view bytes);

    std::filesystem::path file_;
    Reporter report_;
    int fd_ = -1;
    bool fenceNeeded_ = false;  // the file's last line may be torn
};

// Every whole event in the outbox, oldest first; unreadable lines are skipped.
std::vector<nlohmann::json> readOutbox(const std::filesystem::path& file);

}  // namespace game
