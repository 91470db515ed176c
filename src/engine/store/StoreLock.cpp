// StoreLock: flock on a lock file, never waiting.
#include "engine/store/StoreLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

StoreLock::Attempt StoreLock::tryTake(const std::filesystem::path& file) {
    Attempt attempt;
    std::error_code ec;
    // The result is not checked here: if the folder is still missing, open() fails and reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    // A flock belongs to the open file description, so without O_CLOEXEC an exec'd child could
    // keep holding it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        attempt.error = file.string() + ": " + std::strerror(errno);
        return attempt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) attempt.busy = true;
        else attempt.error = file.string() + ": " + std::strerror(why);
        return attempt;
    }
    attempt.lock.reset(new StoreLock(fd));
    return attempt;
}

// Closing releases the lock; the file itself stays for the next holder.
StoreLock::~StoreLock() { ::close(fd_); }

}  // namespace eng
