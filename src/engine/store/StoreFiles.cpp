// StoreFiles: moving an unreadable database aside.
#include "engine/store/StoreFiles.h"

#include <ctime>
#include <system_error>

namespace eng::storefiles {

namespace fs = std::filesystem;

// Looks at the name itself without following links, so a dangling symlink counts as present. An
// error other than absence, such as a denied lookup, also yields true.
bool pathExists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Appends with no separator, where `/` would add one: "a.db" with "-wal" gives "a.db-wal".
fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

// Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.
std::string quoted(const fs::path& path) {
    std::string text(1, '"');
    text.append(path.string()).push_back('"');
    return text;
}

fs::path asideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path base = withSuffix(file, std::string(".corrupt-") + stamp);
    fs::path candidate = base;
    // A rename would replace an existing file, so the name must be free for the database and both
    // companions. A second call within the same second finds the base taken and tries "-1", then
    // "-2".
    for (int n = 1; pathExists(candidate) || pathExists(withSuffix(candidate, "-wal")) ||
                    pathExists(withSuffix(candidate, "-shm"));
         ++n) {
        candidate = withSuffix(withSuffix(base, "-"), std::to_string(n));
    }
    return candidate;
}

bool moveAside(const fs::path& file, const fs::path& aside, std::string& error) {
    std::error_code ec;
    // The database goes first, so a failure here leaves its companions in place too.
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (std::string_view suffix : {"-wal", "-shm"}) {
        const fs::path companion = withSuffix(file, suffix);
        if (!pathExists(companion)) continue;
        // SQLite finds a log by the database's full name plus "-wal", so the suffix follows any
        // counter: "...-1-wal".
        fs::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) {
            // A stale log left behind would be replayed into the fresh store; refuse instead.
            error = "could not move " + quoted(companion) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace eng::storefiles
