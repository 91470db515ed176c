// The built-in player wins HLevel1, presses next, and the game goes on to the next level: the
// finish reported twice, the run's gems multiplied, and the next scene loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/hud/UIController.h"
#include "game/run/Player.h"
#include "game/levelflow/FlowFixture.h"

namespace {

using flowtest::FlowRun;

struct Win {
    int finishes = 0;
    int levelPassSounds = 0;
    int failures = 0;
    int runGems = 0;  // collected in HLevel1
    std::vector<std::string> scenes;
    std::vector<int> gemWrites;
    int gemsBeforeNext = -1;  // the last Gem write before the second finish report
    int gemsAfterNext = -1;   // the first Gem write after it
    int bonusMultiplier = 0;
    bool nextLevelStarted = false;  // the player's start tap took in HLevel2 too
};

struct Ride {
    std::uint64_t seed;
    int width, height;  // the screen: 9:16, and a phone's taller one (the HUD keeps to its bottom)
};

Win winHLevel1(const Ride& ride) {
    FlowRun run("HLevel1", 60 * 60, FlowRun::Content::GameOnly);
    run.options.seed = ride.seed;
    run.options.width = ride.width;
    run.options.height = ride.height;
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    Win win;
    run.everyFrame([&win](eng::Engine& engine, long long) {
        eng::Scene* scene = engine.activeScene();
        if (scene->name() == "HLevel2")
            if (auto* ui = scene->findComponent<game::UIController>()) win.nextLevelStarted |= ui->isGameStart;
        if (scene->name() != "HLevel1") return;
        if (auto* player = scene->findComponent<game::Player>()) win.runGems = player->totalCollectedGem;
    });
    run.run();
    win.scenes = run.scenes();
    for (const auto& e : run.trace("")) {
        // What HLevel1 did, up to the next level's start.
        if (e["ev"] == "scene" && e["name"] != "HLevel1") break;
        if (e["ev"] == "sound" && e["clip"] == "Sounds/LevelPass") ++win.levelPassSounds;
        if (e["ev"] == "log" && e["text"] == "SetFinishSettings") ++win.failures;
        if (e["ev"] == "store" && e["key"] == "bonusMultiplier") win.bonusMultiplier = e["value"];
        if (e["ev"] == "store" && e["key"] == "Gem") {
            if (win.finishes < 2) win.gemsBeforeNext = e["value"];
            else if (win.gemsAfterNext < 0) win.gemsAfterNext = e["value"];
        }
        if (e["ev"] == "analytics" && e["call"] == "OnGameFinished") {
            ++win.finishes;
            EXPECT_EQ(e["level"], "1");
            EXPECT_EQ(e["levelComplete"], true);
            EXPECT_EQ(e["score"], 0);
        }
    }
    return win;
}

TEST(AutoPlayerTest, WinsHLevel1AndGoesOnToTheNextLevel) {
    for (const Ride& ride : {Ride{1, 720, 1280}, Ride{42, 720, 1280}, Ride{3, 1170, 2532}}) {
        SCOPED_TRACE("seed " + std::to_string(ride.seed) + " at " + std::to_string(ride.width) + "x" +
                     std::to_string(ride.height));
        Win win = winHLevel1(ride);
        EXPECT_EQ(win.failures, 0);
        EXPECT_EQ(win.levelPassSounds, 1);
        EXPECT_EQ(win.finishes, 2);
        ASSERT_GE(win.scenes.size(), 2u);
        EXPECT_EQ(win.scenes[0], "HLevel1");
        EXPECT_EQ(win.scenes[1], "HLevel2");
        EXPECT_GT(win.runGems, 0);
        EXPECT_TRUE(win.nextLevelStarted);
        if (win.bonusMultiplier > 0) {
            EXPECT_EQ(win.gemsAfterNext, win.gemsBeforeNext + win.bonusMultiplier * win.runGems);
        }
    }
}

}  // namespace
