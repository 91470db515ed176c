// SceneProblems: the content errors of one small scene written for a test, as the loader words
// them (file, object, field named), and a way to look for one among them.
#pragma once

#include "support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace testsupport {

// `objects` is the JSON of the scene's object list, without its brackets. `registerTypes` names
// the component types it may use; assets are read from `assetsRoot` (default: none there).
inline std::vector<std::string> sceneProblems(const std::string& objects,
                                              const std::function<void(eng::ComponentRegistry&, eng::Assets&)>& registerTypes,
                                              const std::filesystem::path& assetsRoot = {}) {
    ScratchDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "S.json") << R"({"name":"S","objects":[)" << objects << "]}";
    eng::ComponentRegistry registry;
    eng::Assets assets(assetsRoot.empty() ? content : assetsRoot);
    registerTypes(registry, assets);
    eng::ContentLoader loader(content, registry, assets);
    eng::Engine engine;
    eng::Scene scene(engine, "S");
    std::vector<std::string> found;
    for (const auto& e : loader.checkScene("S", scene)) found.emplace_back(e.what());
    return found;
}

// The problems of one component on an object "Canvas" in a scene of its own: what a field check
// says about a value. `fields` is the inside of the component's JSON "fields" object.
inline std::vector<std::string> componentProblems(const std::function<void(eng::ComponentRegistry&)>& registerComponents,
                                                  const std::string& component, const std::string& fields) {
    return sceneProblems(R"({"name":"Canvas","components":[{"type":")" + component + R"(","fields":{)" + fields + "}}]}",
                         [&registerComponents](eng::ComponentRegistry& registry, eng::Assets&) {
                             registerComponents(registry);
                         });
}

// Whether one of the lines says both `a` and `b`.
inline bool anyMentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
