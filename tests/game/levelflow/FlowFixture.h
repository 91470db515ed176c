// A headless launch over the game's content, with the tiny levels of tests/scenes/flow laid over
// it unless told otherwise: saved entries written before the launch, scripted input, a trace read
// back afterwards.
#pragma once

#include "support/ScratchDir.h"
#include "support/TraceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalTime.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"

namespace flowtest {

class FlowRun {
public:
    enum class Content { WithTinyLevels, GameOnly };

    // An empty `scene` starts where the game starts, at the content's first scene.
    FlowRun(const std::string& scene, long long frames, Content content = Content::WithTinyLevels) {
        namespace fs = std::filesystem;
        options.contentDir = fs::path(CUBETRAIL_SOURCE_CONTENT);
        if (content == Content::WithTinyLevels) {
            options.contentDir = dir_.path() / "content";
            const auto copy = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
            fs::copy(CUBETRAIL_SOURCE_CONTENT, *options.contentDir, copy);
            fs::copy(fs::path(CUBETRAIL_TEST_SCENES) / "flow" / "scenes", *options.contentDir / "scenes", copy);
        }
        options.headless = true;
        options.dataDir = dir_.path() / "data";
        if (!scene.empty()) options.scene = scene;
        options.frames = frames;
        options.dt = 1.0f / 60.0f;
        options.seed = 1;
        options.noCohort = true;
        options.trace = dir_.path() / "trace.jsonl";
    }
    FlowRun(const FlowRun&) = delete;
    FlowRun& operator=(const FlowRun&) = delete;

    // Saved entries as a player's earlier launches left them.
    void saved(const std::string& key, int value) { saved_.emplace_back(key, value); }
    void savedString(const std::string& key, const std::string& text) { savedStrings_.emplace_back(key, text); }
    // --now: the local date and time at launch, "YYYY-MM-DDTHH:MM:SS".
    void now(const std::string& dateTime) {
        const auto parsed = eng::parseDateTime(dateTime);
        ASSERT_TRUE(parsed) << dateTime;
        options.nowTicks = eng::ticksFromDateTime(*parsed);
    }
    // The next launch plays on the data folder this one leaves behind.
    void after(FlowRun& earlier) {
        earlier.close();
        options.dataDir = earlier.options.dataDir;
    }
    void cohort(const std::string& name) {
        options.cohort = name;
        options.noCohort = false;
    }
    // A scene of the test's own, beside the game's (only with the tiny levels' content copy).
    void addScene(const std::string& name, const std::string& json) {
        std::ofstream(*options.contentDir / "scenes" / (name + ".json")) << json;
    }
    // One input-script line, "FRAME VERB ARGS".
    void input(const std::string& line) { script_ << line << "\n"; }
    void everyFrame(std::function<void(eng::Engine&, long long)> hook) { hook_ = std::move(hook); }

    void run() {
        writeSavedEntries();
        if (!script_.str().empty()) {
            const auto file = dir_.path() / "input.txt";
            std::ofstream(file) << script_.str();
            options.input = file;
        }
        std::ostringstream err;
        auto opened = app::Launch::open(options, "cubetrail", err);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) << err.str();
        launch_ = std::move(std::get<std::unique_ptr<app::Launch>>(opened));
        launch_->setBeforeFrame([this](long long frame) {
            if (hook_) hook_(launch_->engine(), frame);
        });
        exitCode = launch_->run();
    }

    // Ends the launch, letting go of its data folder; the trace stays readable.
    void close() { launch_.reset(); }

    eng::Engine& engine() { return launch_->engine(); }
    eng::Store& store() { return launch_->store(); }
    std::vector<nlohmann::json> trace(const std::string& ev) const { return testsupport::readTrace(dir_.path() / "trace.jsonl", ev); }
    std::vector<std::string> scenes() const {
        std::vector<std::string> names;
        for (const auto& e : trace("scene")) names.push_back(e["name"]);
        return names;
    }
    std::vector<nlohmann::json> storeWrites(const std::string& key) const {
        std::vector<nlohmann::json> writes;
        for (const auto& e : trace("store"))
            if (e["key"] == key) writes.push_back(e);
        return writes;
    }
    // The values written under `key`, in order.
    std::vector<int> writtenValues(const std::string& key) const {
        std::vector<int> values;
        for (const auto& e : storeWrites(key)) values.push_back(e["value"].get<int>());
        return values;
    }
    bool logged(const std::string& text) const {
        for (const auto& e : trace("log"))
            if (e["text"] == text) return true;
        return false;
    }

    app::LaunchOptions options;
    int exitCode = -1;

private:
    void writeSavedEntries() {
        std::filesystem::create_directories(*options.dataDir);
        auto store = eng::Store::open(*options.dataDir / "store.db", [](std::string_view) {});
        ASSERT_TRUE(store);
        for (const auto& [key, value] : saved_) store->setInt(key, value);
        for (const auto& [key, text] : savedStrings_) store->setString(key, text);
    }

    testsupport::ScratchDir dir_;  // outlives the launch that writes into it
    std::vector<std::pair<std::string, int>> saved_;
    std::vector<std::pair<std::string, std::string>> savedStrings_;
    std::ostringstream script_;
    std::function<void(eng::Engine&, long long)> hook_;
    std::unique_ptr<app::Launch> launch_;
};

}  // namespace flowtest
