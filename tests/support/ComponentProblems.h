// The content errors of one component on an object "Canvas" in a scene of its own: what a field
// check says about a value, checked the way `cubetrail validate` checks a scene.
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

// `fields` is the inside of the component's JSON "fields" object.
inline std::vector<std::string> componentProblems(const std::function<void(eng::ComponentRegistry&)>& registerComponents,
                                                  const std::string& component, const std::string& fields) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "content" / "scenes");
    std::ofstream(dir.path() / "content" / "scenes" / "S.json")
        << R"({"name":"S","objects":[{"name":"Canvas","components":[{"type":")" << component << R"(","fields":{)"
        << fields << "}}]}]}";
    eng::ComponentRegistry registry;
    registerComponents(registry);
    eng::Assets assets(dir.path() / "content");
    eng::ContentLoader loader(dir.path() / "content", registry, assets);
    eng::Engine engine;
    eng::Scene scene(engine, "S");
    std::vector<std::string> found;
    for (const auto& e : loader.checkScene("S", scene)) found.emplace_back(e.what());
    return found;
}

// Whether one line mentions both texts.
inline bool anyMentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    for (const auto& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
