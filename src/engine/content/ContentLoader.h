// ContentLoader: scene files into scenes, and the check of every scene and template.
//
// Scenes live in <contentRoot>/scenes/NAME.json: {"name": "NAME", "objects": [OBJECT, ...]}.
// The format is described in docs/content-format.md. Object references in a scene are paths from
// its root objects ("Player/Cubes"). Loading builds the whole file, fills every field, resolves
// references, and only then runs the creation set-ups of each root object in file order.
// Depends on: core, Assets, ComponentRegistry, FileTemplate.
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"

namespace eng {

class Scene;

class ContentLoader {
public:
    // Registers the template asset kind with `assets` unless it already has one. Both references
    // must outlive the loader and every template it loads.
    ContentLoader(std::filesystem::path contentRoot, const ComponentRegistry& registry, Assets& assets);

    // Fills `scene` from scenes/NAME.json and runs its creation set-ups. Throws the first
    // ContentError (no set-up has run then); an unknown scene is "no scene named ...".
    // Fits Engine::setSceneBuilder: [&](Scene& s) { loader.buildScene(s.name(), s); }
    void buildScene(const std::string& name, Scene& scene) const;
    // Starts reading and parsing scenes/NAME.json on a thread of its own, for the next build of
    // NAME to take instead of reading it then; whatever is wrong with the file is reported by
    // that build, exactly as it would be without this. Parsing is a fifth of building a level.
    void prefetchScene(const std::string& name);
    // Every problem of one scene file, built into `scene` without any creation set-up.
    std::vector<ContentError> checkScene(const std::string& name, Scene& scene) const;

    // Scene names (file names without .json), sorted.
    std::vector<std::string> sceneNames() const;
    // Whether scenes/NAME.json exists; a name that could step out of the folder never does.
    bool hasScene(const std::string& name) const;
    // Builds every scene and every template under Resources without running set-ups, and returns
    // every problem found, each once, scenes first.
    std::vector<ContentError> validateAll() const;

    const std::filesystem::path& contentRoot() const { return root_; }

private:
    std::vector<ContentError> buildInto(const std::string& name, Scene& scene, bool finish) const;
    nlohmann::json readScene(const std::string& name, const std::string& shown, const std::filesystem::path& file) const;

    std::filesystem::path root_;
    const ComponentRegistry& registry_;
    Assets& assets_;
    // Scenes being parsed ahead by prefetchScene, each taken by its next build.
    mutable std::mutex prefetchedLock_;
    mutable std::map<std::string, std::future<nlohmann::json>> prefetched_;
};

}  // namespace eng
