// Soak: the built-in player rides level after level in one process, every level a fresh scene
// load, while the resident memory is sampled after each. Sanitizer builds find what leaks or
// dangles across loads; the samples find growth a leak check cannot see (caches, lists that
// only grow). SOAK_LEVELS sets the number of levels (default 30).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "engine/core/Engine.h"
#include "engine/input/Pointer.h"
#include "game/autoplay/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;

// A level's ride with its finish and reward screens fits in a minute of game time.
constexpr long long kFramesPerLevel = 60 * 60;
// Levels played before the baseline sample: allocator pools and caches fill first.
constexpr int kWarmUpLevels = 8;
// Average growth allowed per level after the warm-up: a leaked scene costs megabytes.
constexpr double kAllowedGrowthPerLevelKb = 512.0;

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int levelsToPlay() {
    const char* text = std::getenv("SOAK_LEVELS");
    const int levels = text != nullptr ? std::atoi(text) : 30;
    return levels > kWarmUpLevels ? levels : kWarmUpLevels + 1;
}

TEST(AutoplaySoak, ManyLevelsInOneProcessKeepMemoryFlat) {
    const int levels = levelsToPlay();
    const fs::path data = fs::temp_directory_path() / ("cubetrail-soak-" + std::to_string(::getpid()));
    fs::remove_all(data);
    app::LaunchOptions options;
    options.headless = true;
    options.scene = "HLevel1";
    options.frames = kFramesPerLevel * levels;
    options.dt = 1.0f / 60.0f;
    options.seed = 7;
    options.dataDir = data;
    options.contentDir = fs::path(CUBETRAIL_SOURCE_CONTENT);
    auto opened = app::Launch::open(options, "cubetrail", std::cerr);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) << "launch failed";
    auto& launch = *std::get<std::unique_ptr<app::Launch>>(opened);
    eng::Engine& engine = launch.engine();
    game::installAutoPlayer(engine);

    int bridgesReached = 0;  // the game logs each arrival at a level's bridge
    engine.log().addSink([&bridgesReached](std::string_view line) { bridgesReached += line == "Enter :Bridge"; });
    std::vector<long> samples;
    launch.setBeforeFrame([&](long long frame) {
        if (frame == 0 || frame % kFramesPerLevel != 0) return;
        samples.push_back(residentKb());
        // Until the levels loop on their own, the soak starts the next one, with the finger up
        // as a player's would be.
        if (auto* pointer = engine.find<eng::Pointer>()) pointer->release(pointer->position());
        engine.loadScene("HLevel1");
    });
    EXPECT_EQ(launch.run(), 0);
    fs::remove_all(data);

    ASSERT_GE(samples.size(), static_cast<std::size_t>(kWarmUpLevels + 1));
    for (std::size_t i = 0; i < samples.size(); ++i)
        std::cerr << "level " << i + 1 << ": " << samples[i] << " kB resident\n";  // stdout is held back
    const long baseline = samples[kWarmUpLevels - 1];
    const double perLevel =
        static_cast<double>(samples.back() - baseline) / static_cast<double>(samples.size() - kWarmUpLevels);
    EXPECT_LT(perLevel, kAllowedGrowthPerLevelKb)
        << "resident memory grew " << perLevel << " kB a level after the warm-up";
    // The player really rode every level.
    EXPECT_GE(bridgesReached, levels);
}

}  // namespace
