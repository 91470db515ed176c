// findContentRoot: override, build tree, install prefix, source tree.
#include "engine/content/ContentRoot.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Finds the running program's file and, from it, the content folder of the run. runningProgram()
// supplies the path that findContentRoot() climbs from, testing one folder after another until
// looksLikeContent() accepts it. The folder tests pass an error_code, so a missing or unreadable
// path counts as "no" and the search moves on instead of throwing.
bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool looksLikeContent(const fs::path& p) {
    return isDir(p) && (isDir(p / "scenes") || isDir(p / "Resources"));
}

// weakly_canonical also takes a path whose last parts do not exist yet; if it still fails, the
// path comes back unchanged.
fs::path tidy(const fs::path& p) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    return ec ? p : canonical;
}

// A bare program name, found as the shell found it.
fs::path onPath(const fs::path& name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view dirs(path);
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        // X_OK also succeeds on a folder that may be entered, hence the isDir test.
        if (::access(candidate.c_str(), X_OK) == 0 && !isDir(candidate)) return fs::absolute(candidate);
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace

fs::path runningProgram(const fs::path& argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    if (argv0.empty() || argv0.has_parent_path()) return argv0;
    return onPath(argv0);
}

std::optional<fs::path> findContentRoot(const fs::path& executable, const std::optional<fs::path>& override,
                                        const std::optional<fs::path>& fallback) {
    if (override) {
        if (isDir(*override)) return tidy(*override);
        return std::nullopt;
    }
    if (!executable.empty()) {
        fs::path exe = tidy(fs::absolute(executable));
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (looksLikeContent(dir / "content")) return dir / "content";
            // The parent of "/" is "/" itself, so without this break the climb would never end.
            if (dir == dir.parent_path()) break;
        }
        // For example, /usr/bin/game looks in /usr/share/cubetrail/content.
        fs::path installed = exe.parent_path().parent_path() / "share" / "cubetrail" / "content";
        if (looksLikeContent(installed)) return tidy(installed);
    }
    if (fallback && looksLikeContent(*fallback)) return tidy(*fallback);
    return std::nullopt;
}

}  // namespace eng
