// The starting-column upgrade through whole launches: the bought levels' cubes at the start, a
// level bought with gems or for a watched video, the top of the table, and a bad saved level.
#include <gtest/gtest.h>

#include <string>

#include "ProgressionFixture.h"

namespace {

using namespace progresstest;

constexpr int kSceneCubes = 3;  // the tiny levels' column
constexpr int kTopLevel = 8;    // the HUD's table has 10 rows: level 8 is the top one can buy
constexpr int kLastRow = 9;     // a save may hold the last row's level all the same

game::UpgradeCubes& upgrade(FlowRun& run) { return component<game::UpgradeCubes>(run); }

TEST(UpgradeCubes, EveryBoughtLevelPutsACubeUnderTheCharacterAtTheStart) {
    struct Case {
        int saved;
        int extra;
        const char* price;
        const char* level;
    };
    // A saved level past the table (a shortened table, a bad value) counts as its last row.
    const Case cases[] = {{0, 0, "250", "1"},
                          {3, 3, "1400", "4"},
                          {kTopLevel, kTopLevel, "Max", "9"},
                          {kLastRow, kLastRow, "Max", "10"},
                          {1000000, kLastRow, "Max", "10"},
                          {-4, 0, "250", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        FlowRun run("HLevel3", 3);
        run.saved("UpgradeCubeLevel", c.saved);
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(stackSize(run), kSceneCubes + c.extra);
        EXPECT_EQ(upgrade(run).level(), c.extra);
        EXPECT_EQ(upgrade(run).priceText->text(), c.price);
        EXPECT_EQ(upgrade(run).levelText->text(), c.level);
        EXPECT_EQ(upgrade(run).UpgradeButton->interactable, c.extra < kTopLevel);
    }
}

TEST(UpgradeCubes, ALevelIsBoughtWithGemsOrForAWatchedVideoWhenGemsFallShort) {
    struct Case {
        const char* name;
        int level, gems;
        app::AdMode ads;
        const char* click;
        int levelAfter, gemsAfter;
    };
    const Case cases[] = {
        {"enough gems", 0, 1000, app::AdMode::None, "UpgradeCubeBuy", 1, 750},
        {"short of gems, no video", 0, 249, app::AdMode::None, "UpgradeCubeBuy", 0, 249},
        {"short of gems, a watched video", 2, 100, app::AdMode::Watch, "UpgradeCubeVideo", 3, 100},
        {"short of gems, a video closed early", 2, 100, app::AdMode::Abort, "UpgradeCubeVideo", 2, 100},
        {"at the top", kTopLevel, 100000, app::AdMode::None, "UpgradeCubeBuy", kTopLevel, 100000},
        {"at the last row, from a save", kLastRow, 100000, app::AdMode::None, "UpgradeCubeBuy", kLastRow, 100000},
        {"at the last row, short of gems", kLastRow, 0, app::AdMode::Watch, "UpgradeCubeVideo", kLastRow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowRun run("HLevel3", 60 * 12);
        run.options.ads = c.ads;
        run.saved("UpgradeCubeLevel", c.level);
        run.saved("Gem", c.gems);
        run.input(std::string("10 click ") + c.click);
        bool videoOffered = false;
        run.everyFrame([&](eng::Engine&, long long frame) {
            if (frame == 5) videoOffered = shown(upgrade(run).AdUpgradeButton) && !shown(upgrade(run).UpgradeButton);
        });
        run.run();
        EXPECT_EQ(videoOffered, c.ads != app::AdMode::None && c.level < kTopLevel);
        EXPECT_EQ(run.store().getInt("UpgradeCubeLevel", -1), c.levelAfter);
        EXPECT_EQ(run.store().getInt("Gem", -1), c.gemsAfter);
        EXPECT_EQ(stackSize(run), kSceneCubes + c.levelAfter);
        EXPECT_EQ(hud(run).GemText->text(), std::to_string(c.gemsAfter));
    }
}

TEST(UpgradeCubes, TheLastLevelBoughtShowsMaxAndTheGemsItCost) {
    FlowRun run("HLevel3", 20);
    run.saved("UpgradeCubeLevel", kTopLevel - 1);
    run.saved("Gem", 6000);
    run.input("10 click UpgradeCubeBuy");
    // This click comes once the top level is owned and must charge nothing: 6000 - 5000 leaves
    // 1000.
    run.input("12 click UpgradeCubeBuy");
    run.run();
    EXPECT_EQ(run.store().getInt("UpgradeCubeLevel", -1), kTopLevel);
    EXPECT_EQ(run.store().getInt("Gem", -1), 1000);  // row 8 costs 5000; row 9 is never charged
    EXPECT_EQ(upgrade(run).priceText->text(), "Max");
    EXPECT_FALSE(upgrade(run).UpgradeButton->interactable);
    EXPECT_EQ(hud(run).GemText->text(), "1000");
}

// Each upgrade keeps its own copy of the gem count; what the other one spent since must count.
TEST(UpgradeCubes, BothUpgradesInOneSceneNeverSpendGemsThatAreGone) {
    struct Case {
        const char* first;
        const char* second;
        int gemsAfter, cubeLevel, offlineLevel;
    };
    // With 300 gems either upgrade is affordable, but not both: the cube costs 250 and leaves 50,
    // the offline one costs 100 and leaves 200, short of 250.
    const Case cases[] = {{"UpgradeCubeBuy", "OfflineUpgradeBuy", 50, 1, 0},
                          {"OfflineUpgradeBuy", "UpgradeCubeBuy", 200, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        FlowRun run("HLevel3", 20);
        run.saved("Gem", 300);
        run.input(std::string("10 click ") + c.first);
        run.input(std::string("11 click ") + c.second);
        run.run();
        EXPECT_EQ(run.store().getInt("Gem", -1), c.gemsAfter);
        // Neither level is saved beforehand, so a key that was never written counts as level 0.
        EXPECT_EQ(run.store().getInt("UpgradeCubeLevel", 0), c.cubeLevel);
        EXPECT_EQ(run.store().getInt("OfflineEarning", 0), c.offlineLevel);
    }
}

TEST(UpgradeCubes, TheCardGoesWithTheStartTap) {
    FlowRun run("HLevel3", 40);
    tapToStart(run);
    run.input("30 click UpgradeCubeBuy");
    // Enough for the first level's 250, so an unchanged count means the click bought nothing, not
    // that gems were short.
    run.saved("Gem", 1000);
    run.run();
    EXPECT_FALSE(shown(hud(run).CubeUpgaradeButton));
    EXPECT_EQ(run.store().getInt("Gem", -1), 1000);
}

}  // namespace
