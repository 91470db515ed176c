// The built-in player rides HLevel1 from the start tap to the end of its path without failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/path/PathFollower.h"
#include "game/autoplay/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;

struct Ride {
    bool reachedEnd = false;
    bool failed = false;
    int stackAtEnd = 0;
    float furthest = 0.0f;
    std::vector<std::string> log;
};

Ride ride(const std::string& scene, std::uint64_t seed, long long frames) {
    const fs::path data = fs::temp_directory_path() / ("cubetrail-autoplay-" + std::to_string(seed));
    fs::remove_all(data);
    app::LaunchOptions options;
    options.headless = true;
    options.scene = scene;
    options.frames = frames;
    options.dt = 1.0f / 60.0f;
    options.seed = seed;
    options.dataDir = data;
    options.contentDir = fs::path(CUBETRAIL_SOURCE_CONTENT);
    auto opened = app::Launch::open(options, "cubetrail", std::cerr);
    Ride result;
    if (!std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) {
        ADD_FAILURE() << "launch failed with code " << std::get<int>(opened);
        return result;
    }
    auto& launch = *std::get<std::unique_ptr<app::Launch>>(opened);
    eng::Engine& engine = launch.engine();
    engine.log().addSink([&result](std::string_view line) { result.log.emplace_back(line); });
    game::installAutoPlayer(engine);

    auto follower = [&engine]() -> eng::PathFollower* {
        eng::SceneObject* player = engine.activeScene() ? engine.activeScene()->find("Player") : nullptr;
        return player && player->parent() ? player->parent()->getComponent<eng::PathFollower>() : nullptr;
    };
    launch.setBeforeFrame([&](long long) {
        if (auto* f = follower()) result.furthest = std::max(result.furthest, f->progress());
    });
    launch.run();

    if (auto* f = follower()) {
        result.reachedEnd = f->atEnd() || f->progress() > 0.999f;
        result.furthest = std::max(result.furthest, f->progress());
    }
    if (eng::SceneObject* player = engine.activeScene()->find("Player"))
        if (eng::Transform* cubes = player->transform().find("Cubes"))
            result.stackAtEnd = static_cast<int>(cubes->childCount());
    for (const auto& line : result.log) result.failed = result.failed || line == "SetFinishSettings";
    fs::remove_all(data);
    return result;
}

TEST(AutoPlayerTest, RidesHLevel1ToTheEndOfItsPath) {
    for (std::uint64_t seed : {1u, 42u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // About 42 s of path at speed 3, plus the wait before the start tap.
        Ride r = ride("HLevel1", seed, 60 * 50);
        EXPECT_FALSE(r.failed) << "the run failed at progress " << r.furthest;
        EXPECT_TRUE(r.reachedEnd) << "stopped at progress " << r.furthest;
        EXPECT_GT(r.stackAtEnd, 0);
    }
}

}  // namespace
