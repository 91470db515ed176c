// Game: wires one launch together: content, log and trace, the store, the services, the systems,
// the first scene and the frame loop.
#include "app/Game.h"

#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/ContentSetup.h"
#include "app/StoreCheckpoint.h"
#include "engine/core/Engine.h"
#include "engine/core/LocalTime.h"
#include "engine/store/Store.h"

namespace app {

namespace {

// Runs one launch from parsed options to an exit code. runGame finds the content, connects the log
// and trace, sets the seed and clock, opens the store, and only then loads the first scene and
// steps frames until something ends the run. Each setup failure returns its own code before any
// scene is built. The callbacks it installs refer to its local objects, so those must stay alive
// while frames run.
constexpr const char* kStoreFileName = "store.db";

// The scene a launch starts in: --scene, else the content's "firstScene", else "Splash".
std::string firstScene(const LaunchOptions& options, const std::filesystem::path& contentRoot) {
    if (options.scene) return *options.scene;
    std::ifstream in(contentRoot / "game.json");
    if (in) {
        // Exceptions are turned off, so malformed JSON yields a discarded value. That is not an
        // object, and the launch falls through to "Splash".
        auto settings = nlohmann::json::parse(in, nullptr, false);
        if (settings.is_object() && settings.value("firstScene", nlohmann::json()).is_string())
            return settings["firstScene"].get<std::string>();
    }
    return "Splash";
}

// Owned by runGame because the log sink keeps a raw pointer to the stream.
struct Outputs {
    std::ofstream logFile;
};

// Log lines go to standard output, the --log file and the trace.
bool connectOutputs(const LaunchOptions& options, eng::Engine& engine, Outputs& outputs) {
    if (options.trace && !engine.trace().open(options.trace->string())) {
        std::cerr << "cubetrail: --trace: cannot write " << options.trace->string() << "\n";
        return false;
    }
    if (options.log) {
        outputs.logFile.open(*options.log, std::ios::out | std::ios::trunc);
        if (!outputs.logFile) {
            std::cerr << "cubetrail: --log: cannot write " << options.log->string() << "\n";
            return false;
        }
    }
    // Null without --log, which is how the sink knows to skip the file.
    std::ofstream* logFile = options.log ? &outputs.logFile : nullptr;
    eng::Engine* e = &engine;
    engine.log().addSink([logFile, e](std::string_view line) {
        std::cout << line << "\n";
        // std::endl flushes each line, so the file holds everything logged so far even if the
        // process dies.
        if (logFile) *logFile << line << std::endl;
        e->trace().event("log", {{"text", line}});
    });
    return true;
}

int runHeadless(eng::Engine& engine, const LaunchOptions& options) {
    const float dt = options.dt.value_or(1.0f / 60.0f);
    for (long long frame = 0; !engine.quitRequested(); ++frame) {
        // With --frames 3, frames 0, 1 and 2 run; with 0 none do. Without the option only a quit
        // request ends the loop.
        if (options.frames && frame >= *options.frames) break;
        engine.runFrame(dt);
    }
    // Reached from both exits of the loop, so a run cut off by --frames also goes through the
    // normal quit.
    engine.quit();
    return kExitOk;
}

}  // namespace

int runGame(const LaunchOptions& options, const std::filesystem::path& executable) {
    auto content = makeContentSetup(executable, options.contentDir);
    if (!content) {
        std::cerr << "cubetrail: no content folder found (use --content DIR)\n";
        return kExitContent;
    }
    eng::Engine engine;
    Outputs outputs;
    if (!connectOutputs(options, engine, outputs)) return kExitUsage;
    // Seed and clock are set before the first scene loads, so that scene already sees the values
    // from --seed and --now.
    engine.random().reseed(options.seed.value_or(static_cast<std::uint64_t>(eng::localNowTicks())));
    engine.setLaunchLocalTicks(options.nowTicks.value_or(eng::localNowTicks()));

    std::filesystem::path storeFile = resolveDataDir(options.dataDir) / kStoreFileName;
    auto store = eng::Store::open(storeFile, [&engine](std::string_view line) { engine.log().write(line); });
    if (!store) {
        std::cerr << "cubetrail: cannot open the save store at " << storeFile.string() << "\n";
        return kExitStore;
    }
    // Installed before the first scene so that writes made while it loads are traced too.
    store->setWriteListener([&engine](std::string_view key, const eng::StoreValue& value) {
        nlohmann::json v = std::holds_alternative<std::int32_t>(value) ? nlohmann::json(std::get<std::int32_t>(value))
                                                                       : nlohmann::json(std::get<std::string>(value));
        engine.trace().event("store", {{"key", key}, {"value", v}});
    });
    // Passes a raw pointer; the unique_ptr here keeps ownership.
    engine.provide<eng::Store>(store.get());
    engine.addSystem(std::make_unique<StoreCheckpoint>(*store));

    // Must be set before loadSceneNow, which needs it to fill the scene.
    engine.setSceneBuilder([&content](eng::Scene& scene) { content->loader->buildScene(scene.name(), scene); });
    // Covers the frame loop as well, so a content error thrown by a later scene load also ends
    // with kExitContent.
    try {
        engine.loadSceneNow(firstScene(options, content->root));
        return runHeadless(engine, options);
    } catch (const eng::ContentError& error) {
        std::cerr << error.what() << "\n";
        return kExitContent;
    }
}

}  // namespace app
