// One autoplayed launch as a returning player starts the game: the splash resumes the saved
// level, the built-in player wins it and the next, goes through the gift scene after the loop's
// last scene, and the second lap begins at scene 6 with level 36.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/levelflow/FlowFixture.h"

namespace {

using flowtest::FlowRun;

TEST(EndToEndTest, FromTheSplashAcrossTheEndOfTheLoopIntoTheSecondLap) {
    FlowRun run("", 60 * 240, FlowRun::Content::GameOnly);
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    run.options.seed = 7;
    run.saved("levelCurrent", 34);
    std::vector<std::string> scenes;
    run.everyFrame([&scenes](eng::Engine& engine, long long) {
        const std::string& name = engine.activeScene()->name();
        if (scenes.empty() || scenes.back() != name) scenes.push_back(name);
        // Far enough: the second lap has begun.
        if (scenes.size() == 5) engine.requestQuit();
    });
    run.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "HLevel34", "HLevel35", "GiftScene", "HLevel6"}));
    EXPECT_EQ(run.store().getInt("Lap", 0), 1);
    EXPECT_EQ(run.store().getInt("levelCurrent", 0), 36);
    EXPECT_EQ(run.store().getInt("GiftPreviousLevel", 0), 35);
}

}  // namespace
