// StoreLock: one game at a time on a data folder. The game reads a saved value, changes it and
// writes it back, so two games on one store would overwrite each other's progress; the lock makes
// the second one stop before it starts. Depends on: flock(2).
//
// The lock is an advisory flock on a file of its own beside the store, held for the life of the
// object and let go by the OS when the process ends, however it ends. Only games take it: the
// `cubetrail store` commands read and write single entries and keep working beside a game.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class StoreLock {
public:
    struct Attempt {
        std::unique_ptr<StoreLock> lock;  // set when taken
        bool busy = false;                // another holder has it
        std::string error;                // neither taken nor busy: why
    };

    // Creates `file` (and its folder) when missing and takes the lock without waiting.
    static Attempt tryTake(const std::filesystem::path& file);

    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    explicit StoreLock(int fd) : fd_(fd) {}
    int fd_;
};

// The lock file of the store in a data folder.
inline std::filesystem::path storeLockFileIn(const std::filesystem::path& dataDir) { return dataDir / "game.lock"; }

}  // namespace eng
