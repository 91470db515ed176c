// The same level, seed, frame time and input give the same run, event for event.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/Launch.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// Launches the game headless, lets the built-in player ride one level, and compares the trace text
// of two such launches made one after the other in the same process. tracedRun returns an empty
// string when the launch does not open, and the size check in the test then stops before the
// comparison.
std::string tracedRun(const fs::path& dir, const std::string& name) {
    app::LaunchOptions options;
    options.headless = true;
    options.autoplay = true;
    options.scene = "HLevel1";
    options.frames = 900;
    options.dt = 1.0f / 60.0f;
    options.seed = 7;
    options.nowTicks = 639'000'000'000'000'000;  // a fixed launch time
    // Each run saves into a folder of its own, so nothing stored by the first can change the
    // second.
    options.dataDir = dir / (name + "-data");
    options.trace = dir / (name + ".jsonl");
    options.contentDir = fs::path(CUBETRAIL_SOURCE_CONTENT);
    auto opened = app::Launch::open(options, "cubetrail", std::cerr);
    if (!std::holds_alternative<std::unique_ptr<app::Launch>>(opened)) {
        ADD_FAILURE() << "launch failed with code " << std::get<int>(opened);
        return {};
    }
    EXPECT_EQ(std::get<std::unique_ptr<app::Launch>>(opened)->run(), 0);
    std::ifstream in(*options.trace);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DeterminismTest, TwoRunsOfALevelWriteTheSameTrace) {
    testsupport::ScratchDir dir;
    const std::string first = tracedRun(dir.path(), "first");
    const std::string second = tracedRun(dir.path(), "second");
    // Two empty traces would compare equal, so the first must prove to be long and to hold a sound
    // and a Gem entry.
    ASSERT_GT(first.size(), 1000u) << "the run should have done something";
    EXPECT_NE(first.find("\"ev\":\"sound\""), std::string::npos);
    EXPECT_NE(first.find("\"key\":\"Gem\""), std::string::npos);
    EXPECT_EQ(first, second);
}

}  // namespace
