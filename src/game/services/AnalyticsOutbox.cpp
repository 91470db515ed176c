/*
 * Appends analytics events to a local file and reads them back. The first append opens the file
 * and checks whether its last line was cut short; each append then writes one line and syncs it
 * before reporting success. A failed append leaves fenceNeeded_ set, so the next one starts on a
 * fresh line and readOutbox loses only the damaged one.
 */
#include "game/services/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace game {

namespace {

void syncFolder(const std::filesystem::path& folder) {
    // Makes the new file's name durable, not only its bytes.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

}  // namespace

AnalyticsOutbox::AnalyticsOutbox(std::filesystem::path file, Reporter report)
    : file_(std::move(file)), report_(std::move(report)) {}

AnalyticsOutbox::~AnalyticsOutbox() {
    if (fd_ >= 0) ::close(fd_);
}

bool AnalyticsOutbox::openFile() {
    const auto folder = file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Asked before the open below, which creates the file and would make the answer always true.
    const bool existed = std::filesystem::exists(file_, ec);
    // Read access is needed for the pread of the last byte; O_APPEND puts each write at the end.
    fd_ = ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        if (report_) report_("analytics outbox: cannot open " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    if (!existed) syncFolder(folder);
    struct stat info {};
    if (::fstat(fd_, &info) == 0 && info.st_size > 0) {
        char last = '\n';
        // A file ending in anything but a newline holds an unfinished line, so the next append
        // must fence it off.
        if (::pread(fd_, &last, 1, info.st_size - 1) == 1 && last != '\n') fenceNeeded_ = true;
    }
    return true;
}

bool AnalyticsOutbox::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take only part of the bytes; the loop sends the rest.
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AnalyticsOutbox::append(const nlohmann::json& event) {
    if (fd_ < 0 && !openFile()) return false;
    // Invalid UTF-8 in a field becomes U+FFFD rather than losing the event.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line += '\n';
    if (fenceNeeded_) line.insert(line.begin(), '\n');
    if (!writeAll(line) || ::fsync(fd_) != 0) {
        if (report_) report_("analytics outbox: write failed: " + std::string(std::strerror(errno)));
        // Part of the line may have reached the file. If all of it did, the fence merely adds an
        // empty line, which the reader skips.
        fenceNeeded_ = true;
        return false;
    }
    fenceNeeded_ = false;
    return true;
}

std::vector<nlohmann::json> readOutbox(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a bad line yields a discarded value instead of a throw.
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_discarded() && event.is_object()) events.push_back(std::move(event));
    }
    return events;
}

}  // namespace game
