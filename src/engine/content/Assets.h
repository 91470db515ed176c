// Assets: a cache of loaded content files keyed by resource path, one loader per asset kind.
//
// A resource path names a file under <contentRoot>/Resources/ without its extension:
// "Prefabs/ParticleAddCube" -> Resources/Prefabs/ParticleAddCube.json, "Graphics/CubeImages/cube3"
// -> Resources/Graphics/CubeImages/cube3.png; the kind's extension list picks the file, first match
// wins. A path whose last part has an extension ("sounds/pop.wav") is relative to the content root
// instead. Each path loads once per kind and is shared: changing a loaded asset changes it for every
// user. A load that failed fails again the same way without reading the file twice.
// Templates (ObjectTemplate) are registered by ContentLoader. Depends on: ContentError.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"

namespace eng {

class Assets {
public:
    template <class A>
    using Loader = std::function<std::shared_ptr<A>(const std::filesystem::path& file, Assets& assets)>;
    // Runs once the new asset is in the cache, so it may load assets that refer back to it.
    template <class A>
    using Checker = std::function<void(A& asset, const std::filesystem::path& file, Assets& assets)>;

    explicit Assets(std::filesystem::path contentRoot);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& contentRoot() const { return root_; }

    // Extensions with their dot (".png"). Registering a kind twice replaces the loader.
    template <class A>
    void registerKind(std::vector<std::string> extensions, Loader<A> loader, Checker<A> checker = {});
    template <class A>
    bool hasKind() const {
        return kinds_.count(typeid(A)) != 0;
    }

    // The asset at `resourcePath`. Throws ContentError when no file exists or the file is bad.
    template <class A>
    std::shared_ptr<A> load(std::string_view resourcePath);
    // Like load(), but an absent file gives an empty pointer. Bad content still throws.
    template <class A>
    std::shared_ptr<A> find(std::string_view resourcePath);
    // The file a resource path names for kind A, if it exists.
    template <class A>
    std::optional<std::filesystem::path> locate(std::string_view resourcePath) const {
        return locate(kindOf(typeid(A)), resourcePath);
    }

    // A file path as errors show it: relative to the content root's parent when inside it.
    std::string displayPath(const std::filesystem::path& file) const;

private:
    struct Kind {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, Assets&)> load;
        std::function<void(void*, const std::filesystem::path&, Assets&)> check;
    };
    struct Entry {
        std::shared_ptr<void> asset;
        std::exception_ptr failure;
    };
    using Key = std::pair<std::type_index, std::string>;

    const Kind& kindOf(std::type_index type) const;
    std::optional<std::filesystem::path> locate(const Kind& kind, std::string_view resourcePath) const;
    // Returns nullptr when no file exists and `required` is false.
    std::shared_ptr<void> loadErased(std::type_index type, std::string_view resourcePath, bool required);

    std::filesystem::path root_;
    std::unordered_map<std::type_index, Kind> kinds_;
    std::map<Key, Entry> cache_;
    std::set<Key> loading_;
};

template <class A>
void Assets::registerKind(std::vector<std::string> extensions, Loader<A> loader, Checker<A> checker) {
    Kind kind;
    kind.extensions = std::move(extensions);
    kind.load = [loader = std::move(loader)](const std::filesystem::path& file, Assets& assets) {
        return std::shared_ptr<void>(loader(file, assets));
    };
    if (checker)
        kind.check = [checker = std::move(checker)](void* asset, const std::filesystem::path& file, Assets& assets) {
            checker(*static_cast<A*>(asset), file, assets);
        };
    kinds_[typeid(A)] = std::move(kind);
}

template <class A>
std::shared_ptr<A> Assets::load(std::string_view resourcePath) {
    return std::static_pointer_cast<A>(loadErased(typeid(A), resourcePath, true));
}

template <class A>
std::shared_ptr<A> Assets::find(std::string_view resourcePath) {
    return std::static_pointer_cast<A>(loadErased(typeid(A), resourcePath, false));
}

}  // namespace eng
