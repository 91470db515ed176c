// Assets: resource paths to files, one load per path, failures remembered.
#include "engine/content/Assets.h"

#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Resource paths stay inside the content folder.
bool safeRelative(std::string_view resourcePath) {
    if (resourcePath.empty()) return false;
    fs::path p(resourcePath);
    // On Windows "C:x" is not absolute but has a root name, and joining it to the content root
    // could discard that root.
    if (p.is_absolute() || p.has_root_name()) return false;
    // Parts are compared whole: "a..b" passes, while "a/../b" is refused even though it would end
    // up inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    // With the error code a file that cannot be examined counts as absent instead of throwing.
    return fs::is_regular_file(p, ec);
}

}  // namespace

Assets::Assets(fs::path contentRoot) : root_(std::move(contentRoot)) {}

std::string Assets::displayPath(const fs::path& file) const {
    std::error_code ec;
    // Starting from the parent keeps the content folder's own name in the text: with root
    // "game/content" a scene shows as "content/scenes/x.json".
    fs::path base = root_.has_parent_path() ? root_.parent_path() : root_;
    fs::path rel = fs::relative(file, base, ec);
    if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
    return rel.generic_string();
}

const Assets::Kind& Assets::kindOf(std::type_index type) const {
    auto it = kinds_.find(type);
    if (it == kinds_.end()) throw std::logic_error(std::string("no asset kind registered for ") + type.name());
    return it->second;
}

std::optional<fs::path> Assets::locate(const Kind& kind, std::string_view resourcePath) const {
    if (!safeRelative(resourcePath)) return std::nullopt;
    fs::path rel(resourcePath);
    if (rel.has_extension()) {
        fs::path file = root_ / rel;
        if (isFile(file)) return file;
        return std::nullopt;
    }
    for (const auto& ext : kind.extensions) {
        fs::path file = root_ / "Resources" / rel;
        // Appends to the name, where the order of the kind's extensions decides between files that
        // differ only there.
        file += ext;
        if (isFile(file)) return file;
    }
    return std::nullopt;
}

std::shared_ptr<void> Assets::loadErased(std::type_index type, std::string_view resourcePath, bool required) {
    Key key{type, std::string(resourcePath)};
    // The key holds the type as well, so one path loaded as two kinds has two entries. A
    // remembered failure is rethrown even for find().
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (it->second.failure) std::rethrow_exception(it->second.failure);
        return it->second.asset;
    }
    const Kind& kind = kindOf(type);
    if (!safeRelative(resourcePath))
        throw ContentError("", "bad resource path \"" + key.second + "\": it must be relative and stay inside " +
                                   displayPath(root_));
    std::optional<fs::path> file = locate(kind, resourcePath);
    if (!file) {
        // Absence is not cached, so a file added later is found by the next call.
        if (!required) return nullptr;
        throw ContentError("", "no asset \"" + key.second + "\" under " + displayPath(root_ / "Resources"));
    }
    // The key is here but not yet in the cache only while its own loader runs, so meeting it again
    // means a cycle. This throws outside the try below, leaving the outer load to clear the key
    // and record the failure.
    if (loading_.count(key))
        throw ContentError(displayPath(*file), "asset \"" + key.second + "\" needs itself to load");
    loading_.insert(key);
    try {
        std::shared_ptr<void> asset;
        try {
            asset = kind.load(*file, *this);
        } catch (const ContentError&) {
            // An error from a nested asset keeps the file it names instead of being wrapped with
            // this one.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(displayPath(*file), e.what());
        }
        if (!asset) throw ContentError(displayPath(*file), "could not be loaded");
        loading_.erase(key);
        cache_[key] = Entry{asset, nullptr};
        if (kind.check) kind.check(asset.get(), *file, *this);
        return asset;
    } catch (...) {
        loading_.erase(key);
        // A failed check also lands here and replaces the asset cached just before it, so later
        // loads fail too.
        cache_[key] = Entry{nullptr, std::current_exception()};
        throw;
    }
}

}  // namespace eng
