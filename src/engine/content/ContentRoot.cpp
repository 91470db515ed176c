// findContentRoot: override, build tree, install prefix, source tree.
#include "engine/content/ContentRoot.h"

#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool looksLikeContent(const fs::path& p) {
    return isDir(p) && (isDir(p / "scenes") || isDir(p / "Resources"));
}

fs::path tidy(const fs::path& p) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    return ec ? p : canonical;
}

}  // namespace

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
            if (dir == dir.parent_path()) break;
        }
        fs::path installed = exe.parent_path().parent_path() / "share" / "cubetrail" / "content";
        if (looksLikeContent(installed)) return tidy(installed);
    }
    if (fallback && looksLikeContent(*fallback)) return tidy(*fallback);
    return std::nullopt;
}

}  // namespace eng
