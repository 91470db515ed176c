// A headless run of the pickups test scene: the game's content with the scene of
// tests/scenes/pickups laid over it, a scratch save store, a trace, and a hook that drops a
// named pickup onto the column at a chosen frame.
#pragma once

#include "support/ScratchDir.h"
#include "support/TraceFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"

namespace pickuptest {

class PickupRun {
public:
    explicit PickupRun(std::optional<std::string> cohort = std::nullopt, long long frames = 60) {
        const auto content = dir_.path() / "content";
        const auto copy = std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy(CUBETRAIL_SOURCE_CONTENT, content, copy);
        std::filesystem::copy(std::filesystem::path(CUBETRAIL_TEST_SCENES) / "pickups", content, copy);

        options.headless = true;
        options.dataDir = dir_.path() / "data";
        options.contentDir = content;
        options.scene = "Pickups";
        options.frames = frames;
        options.dt = 1.0f / 60.0f;
        options.seed = 7;
        options.trace = dir_.path() / "trace.jsonl";
        if (cohort) options.cohort = *cohort;
        else options.noCohort = true;
    }
    PickupRun(const PickupRun&) = delete;
    PickupRun& operator=(const PickupRun&) = delete;

    // The pickup `name` jumps onto the "Player" before frame `frame`.
    void dropAt(long long frame, std::string name) { drops_.emplace(frame, std::move(name)); }
    // Called before every frame, after the drops.
    void everyFrame(std::function<void(long long)> hook) { hook_ = std::move(hook); }

    void run() {
        std::ostringstream err;
        auto opened = app::Launch::open(options, "cubetrail", err);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) << err.str();
        launch_ = std::move(std::get<std::unique_ptr<app::Launch>>(opened));
        launch_->setBeforeFrame([this](long long frame) {
            auto [from, to] = drops_.equal_range(frame);
            for (auto it = from; it != to; ++it) drop(it->second);
            if (hook_) hook_(frame);
        });
        launch_->run();
    }

    eng::Engine& engine() { return launch_->engine(); }
    eng::Scene& scene() { return *engine().activeScene(); }
    eng::Store& store() { return launch_->store(); }
    // The trace's events of one kind, in order.
    std::vector<nlohmann::json> trace(const std::string& ev) const { return testsupport::readTrace(dir_.path() / "trace.jsonl", ev); }

    app::LaunchOptions options;

private:
    void drop(const std::string& name) {
        eng::SceneObject* pickup = scene().find(name);
        eng::SceneObject* player = scene().find("Player");
        ASSERT_TRUE(pickup && player) << name;
        pickup->transform().setPosition(player->transform().position() + glm::vec3(0.0f, 0.3f, 0.0f));
    }

    testsupport::ScratchDir dir_;  // outlives the launch that writes into it
    std::multimap<long long, std::string> drops_;
    std::function<void(long long)> hook_;
    std::unique_ptr<app::Launch> launch_;
};

}  // namespace pickuptest
