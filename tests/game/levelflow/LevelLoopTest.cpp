// Level numbers over laps, the scene after a gift scene, and the names of the scenes the loop
// loads when a saved number is out of the loop or the content lacks a scene.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/foundation/NumberInName.h"
#include "game/levelflow/LevelLoop.h"
#include "support/ScratchDir.h"

namespace {

// Checks the number rules behind the level loop by calling its functions directly, with a real
// store for the scene total and a bare engine for scene names. In a loop of 35 scenes the first
// lap plays 1 to 35 and later laps replay 6 to 35, so a lap adds 30 levels. levelNumber goes from
// scene and lap to level, and sceneOfLevel goes back. sceneAfterGift moves one scene on and
// reports when that begins a new lap.
TEST(NumberInName, TakesEveryDigitAndNothingElse) {
    struct Case {
        const char* name;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"HLevel12", 12}, {"3X", 3}, {"10X", 10}, {"Cubes0", 0}, {"a1b2c3", 123}, {"BaloonObject8", 8},
        {"X", std::nullopt}, {"", std::nullopt}, {"GiftScene", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"99999999999999999999X", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(game::numberInName(c.name), c.number) << c.name;
}

TEST(LevelLoop, LevelNumbersAcrossLaps) {
    struct Case {
        int scene, lap, level;
    };
    // Scene 6 in lap 2 is 6 + 2 * 30 = 66. A lap of -1 is expected to take off the full 35, giving
    // 1 - 35 = -34, and a result too large for an int stops at its maximum.
    const Case cases[] = {{4, 0, 4}, {5, 0, 5}, {35, 0, 35}, {6, 1, 36}, {10, 1, 40}, {35, 1, 65}, {6, 2, 66},
                          {1, -1, -34}, {35, 100000000, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(game::levelNumber(c.scene, c.lap, 35), c.level) << c.scene << " lap " << c.lap;
}

TEST(LevelLoop, TheSceneAfterAGiftScene) {
    struct Case {
        int previousLevel, lap, scene;
        bool newLap;
    };
    // Level 95 in lap 2 is scene 95 - 60 = 35, the last, so scene 6 follows in a new lap.
    const Case cases[] = {{5, 0, 6, false}, {30, 0, 31, false}, {35, 0, 6, true}, {40, 1, 11, false},
                          {65, 1, 6, true}, {95, 2, 6, true}, {70, 2, 11, false}};
    for (const Case& c : cases) {
        bool newLap = false;
        EXPECT_EQ(game::sceneAfterGift(c.previousLevel, c.lap, 35, newLap), c.scene) << c.previousLevel;
        EXPECT_EQ(newLap, c.newLap) << c.previousLevel;
    }
}

TEST(LevelLoop, TheSceneOfASavedLevel) {
    EXPECT_EQ(game::sceneOfLevel(7, 0, 35), 7);
    EXPECT_EQ(game::sceneOfLevel(70, 2, 35), 10);
    EXPECT_EQ(game::sceneOfLevel(36, 1, 35), 6);
}

TEST(LevelLoop, SceneNumbersAreBroughtIntoTheLoop) {
    // Numbers past the end wrap within scenes 6 to 35: 65 gives 6 + 59 % 30 = 35, and 66 gives 6 +
    // 60 % 30 = 6. Numbers below 1 become 1.
    const std::pair<int, int> cases[] = {{1, 1}, {35, 35}, {0, 1}, {-5, 1}, {36, 6}, {65, 35}, {66, 6},
                                         {2147483647, 6 + (2147483647 - 6) % 30}};
    for (auto [scene, inLoop] : cases) EXPECT_EQ(game::sceneInLoop(scene, 35), inLoop) << scene;
}

TEST(LevelLoop, ATotalTooSmallForTheLoopReadsAsTheGamesOwn) {
    testsupport::ScratchDir dir;
    auto store = eng::Store::open(dir.path() / "store.db", [](std::string_view) {});
    EXPECT_EQ(game::totalScenes(nullptr), 35);
    EXPECT_EQ(game::totalScenes(store.get()), 35);
    // A total of 5 would leave later laps, which begin at scene 6, with nothing to play.
    for (int small : {0, 5, -3}) {
        store->setInt("totalScene", small);
        EXPECT_EQ(game::totalScenes(store.get()), 35) << small;
    }
    store->setInt("totalScene", 12);
    EXPECT_EQ(game::totalScenes(store.get()), 12);
}

struct Loaded {
    std::string name;
    std::vector<std::string> log;
};

Loaded nameFor(const std::set<std::string>& content, bool shorter, int scene) {
    eng::Engine engine;
    Loaded out;
    // The sink has to be in place before the name is asked for, and it copies each line because a
    // string_view does not own its text.
    engine.log().addSink([&out](std::string_view line) { out.log.emplace_back(line); });
    engine.setSceneCatalog([&content](const std::string& name) { return content.count(name) > 0; });
    out.name = game::levelSceneName(engine, shorter, scene, 35);
    return out;
}

TEST(LevelLoop, SceneNamesFallBackToWhatTheContentHolds) {
    const std::set<std::string> content = {"HLevel1", "HLevel2", "HLevel6", "SLevel7", "SLevel8"};
    struct Case {
        bool shorter;
        int scene;
        const char* name;
        std::size_t logLines;
    };
    // The count of log lines tells a direct hit, which is silent, from a fallback, which logs
    // once.
    const Case cases[] = {
        {false, 2, "HLevel2", 0}, {true, 8, "SLevel8", 0}, {false, 36, "HLevel6", 1},
        {true, 2, "HLevel2", 1},   // no shorter variant: the normal one
        {false, 9, "HLevel1", 1},  // not in the content at all: the loop's first
        {false, -4, "HLevel1", 1},
    };
    for (const Case& c : cases) {
        Loaded loaded = nameFor(content, c.shorter, c.scene);
        EXPECT_EQ(loaded.name, c.name) << c.scene;
        EXPECT_EQ(loaded.log.size(), c.logLines) << c.scene;
    }
}

}  // namespace
