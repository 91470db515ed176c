// Whole launches through the level flow: winning tiny levels whose numbers matter, the gift
// scene and the shop leading back into the loop, skip, retry and the cohorts' end sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/SceneObject.h"
#include "game/run/Player.h"
#include "game/run/TenXNormal.h"
#include "game/run/TenXUpper.h"
#include "FlowFixture.h"

namespace {

using flowtest::FlowRun;

// Plays whole headless launches and judges them afterwards by their trace: scenes loaded, store
// writes, analytics calls and log lines. A test prepares a FlowRun with saved entries, scripted
// taps, a cohort or an ad mode, then calls run(), and only then reads the trace. What the trace
// does not show, such as a panel on screen, is sampled by a hook called before a frame. The
// longest launches here take 1500 frames, which is 25 seconds at the fixture's step of 1/60.
constexpr long long kWinAndGoOn = 60 * 25;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Counts the finish calls in the trace, so a test can tell a level reported once from one reported
// twice or not at all.
int finishReports(const FlowRun& run) {
    int finishes = 0;
    for (const auto& e : run.trace("analytics")) finishes += e["call"] == "OnGameFinished" ? 1 : 0;
    return finishes;
}

// The run fails at `frame` as if the character had met a wall.
void failAt(FlowRun& run, long long frame) {
    // The frame is captured by value because the hook runs later, inside run(), when this function
    // has returned. A FlowRun holds one hook, so a test that uses failAt cannot also set its own
    // with everyFrame.
    run.everyFrame([frame](eng::Engine& engine, long long now) {
        if (now != frame) return;
        if (eng::SceneObject* player = engine.activeScene()->find("Player")) player->getComponent<game::Player>()->SetFinishSettings();
    });
}

TEST(FlowLaunch, AGiftLevelLeadsThroughTheGiftSceneToTheNextLevel) {
    struct Case {
        const char* cohort;
        const char* giftScene;
    };
    // A null cohort leaves the fixture's noCohort setting on. The named cohort changes only which
    // gift scene comes between the two levels.
    for (const Case& c : {Case{nullptr, "GiftScene"}, Case{"SpecialBalloon", "GiftSceneAB"}}) {
        SCOPED_TRACE(c.giftScene);
        FlowRun run("HLevel5", kWinAndGoOn);
        run.options.autoplay = true;
        run.options.ads = app::AdMode::None;
        if (c.cohort) run.cohort(c.cohort);
        run.run();
        auto scenes = run.scenes();
        // The launch may go on past level 6 in its 1500 frames, so only the first three loads are
        // compared. The min keeps resize from padding a shorter list with empty names.
        scenes.resize(std::min<std::size_t>(scenes.size(), 3));
        EXPECT_EQ(scenes, (std::vector<std::string>{"HLevel5", c.giftScene, "HLevel6"}));
        // Level 5 leaves the zone flag set; level 6 moves the theme on by one and clears it.
        auto zoneChanges = run.writtenValues("isZoneChange");
        zoneChanges.resize(std::min<std::size_t>(zoneChanges.size(), 3));
        EXPECT_EQ(zoneChanges, (std::vector<int>{0, 1, 0}));
        auto themes = run.writtenValues("currentTheme");
        themes.resize(std::min<std::size_t>(themes.size(), 2));
        EXPECT_EQ(themes, (std::vector<int>{0, 1}));
        // Index 1 is the second write of each key: the flag going to 1 and the theme going to 1.
        // The theme has to change in a later frame than the flag.
        EXPECT_GT(run.storeWrites("currentTheme")[1]["frame"], run.storeWrites("isZoneChange")[1]["frame"]);
        EXPECT_EQ(run.storeWrites("GiftPreviousLevel").front()["value"], 5);
    }
}

TEST(FlowLaunch, TheShorterLevelsFollowEachOther) {
    FlowRun run("SLevel7", kWinAndGoOn);
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    run.cohort("ShorterLevel");
    run.run();
    const auto scenes = run.scenes();
    // Stops the test before scenes[1] would read past the end of a launch that never left its
    // first level.
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "SLevel8");
}

TEST(FlowLaunch, LevelNumbersCountOnInTheSecondLap) {
    FlowRun run("HLevel10", 5);
    run.saved("totalScene", 35);
    run.saved("Lap", 1);
    run.run();
    // Later laps start at scene 6 and so add 30 levels each: scene 10 in lap 1 is 10 + 30 = 40.
    EXPECT_EQ(run.storeWrites("levelCurrent").front()["value"], 40);
    EXPECT_TRUE(run.logged("totalScene:35-----lap:1------levelId: 10"));
}

TEST(FlowLaunch, SkippingAFailedLevelTakesAWatchedVideo) {
    struct Case {
        app::AdMode ads;
        bool skipped;
    };
    for (const Case& c : {Case{app::AdMode::Watch, true}, Case{app::AdMode::Abort, false}}) {
        SCOPED_TRACE(c.skipped ? "watched" : "closed early");
        FlowRun run("HLevel3", 60 * 14);
        run.options.ads = c.ads;
        failAt(run, 30);
        // The tap comes 60 frames, one second, after the failure.
        run.input("90 click SkipButton");
        run.run();
        // A skip paid for with a watched video counts as one finish; a video closed early reports
        // none.
        EXPECT_EQ(finishReports(run), c.skipped ? 1 : 0);
        EXPECT_EQ(contains(run.scenes(), "HLevel4"), c.skipped);
        // After a video closed early the player must still be on the failed level with its failure
        // panel. The engine can be asked here because run() leaves the launch open.
        if (!c.skipped) {
            EXPECT_EQ(run.scenes(), std::vector<std::string>{"HLevel3"});
            EXPECT_TRUE(run.engine().activeScene()->find("PanelFail"));
        }
    }
}

TEST(FlowLaunch, RetryAfterAFailureLoadsTheSameLevel) {
    FlowRun run("HLevel3", 120);
    failAt(run, 30);
    run.input("90 click retryButton");
    run.run();
    // The trace has one entry per load, so the retry shows as the same name twice.
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"HLevel3", "HLevel3"}));
}

TEST(FlowLaunch, TheUpperRoadCohortEndsOnTheUpperRoadForTen) {
    FlowRun run("HLevel3", kWinAndGoOn);
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    run.cohort("UpperRoad");
    bool normalSeen = false, upperSeen = false;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        // One early frame is sampled, while the first level is still being played, so the end
        // sections of a later level cannot set the flags.
        if (frame != 10) return;
        normalSeen = engine.activeScene()->findComponent<game::TenXNormal>() != nullptr;
        upperSeen = engine.activeScene()->findComponent<game::TenXUpper>() != nullptr;
    });
    run.run();
    EXPECT_FALSE(normalSeen);
    EXPECT_TRUE(upperSeen);
    // Calling back() on an empty list would be undefined, so a launch that wrote no multiplier
    // stops here.
    ASSERT_FALSE(run.storeWrites("bonusMultiplier").empty());
    EXPECT_EQ(run.storeWrites("bonusMultiplier").back()["value"], 10);
    EXPECT_TRUE(contains(run.scenes(), "HLevel4"));
}

// The gift scene's way out comes in once three balloons have been popped.
void popThreeBalloons(FlowRun& run) {
    // The taps fall on frames 5, 6 and 7, one balloon each, from BaloonObject0 to BaloonObject2.
    for (int i = 0; i < 3; ++i) run.input(std::to_string(5 + i) + " click BaloonObject" + std::to_string(i));
}

TEST(FlowLaunch, TheGiftSceneLeadsOnAcrossLaps) {
    struct Case {
        int previousLevel, lap;
        const char* cohort;
        const char* next;
        int lapAfter;
    };
    // Level 65 in lap 1 is scene 65 - 30 = 35, the last of the loop, so the next is scene 6 and
    // the lap becomes 2. Level 40 in lap 1 is scene 10, so scene 11 follows and the lap stays 1.
    const Case cases[] = {{35, 0, nullptr, "HLevel6", 1}, {65, 1, nullptr, "HLevel6", 2}, {40, 1, nullptr, "HLevel11", 1},
                          {5, 0, nullptr, "HLevel6", 0}, {5, 0, "ShorterLevel", "SLevel6", 0},
                          {7, 0, "ShorterLevel", "SLevel8", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next + std::string(" after ") + std::to_string(c.previousLevel));
        FlowRun run("GiftScene", 160);
        run.saved("totalScene", 35);
        run.saved("GiftPreviousLevel", c.previousLevel);
        run.saved("Lap", c.lap);
        if (c.cohort) run.cohort(c.cohort);
        popThreeBalloons(run);
        run.input("120 click noThanks");
        // The button is tapped on two frames running, yet the checks below allow one scene load
        // and at most one step of the lap.
        run.input("121 click noThanks");
        run.run();
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"GiftScene", c.next}));
        EXPECT_EQ(run.store().getInt("Lap", -1), c.lapAfter);
        EXPECT_TRUE(run.logged("PreviosLevel :  " + std::to_string(c.previousLevel) + "        " +
                               std::to_string(c.lap) + "      35"));
    }
}

TEST(FlowLaunch, TheShopLeadsBackToTheSavedLevel) {
    FlowRun run("ShopScene", 20);
    run.saved("totalScene", 35);
    run.saved("Lap", 2);
    // Level 70 in lap 2 is scene 70 - 2 * 30 = 10.
    run.saved("levelCurrent", 70);
    run.input("5 click ButtonExit");
    run.run();
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"ShopScene", "HLevel10"}));
}

TEST(FlowLaunch, ABadSavedLapNeverEndsTheGame) {
    struct Case {
        int previousLevel, lap;
    };
    // These values push the arithmetic out of range: 30 levels for each of 2000000000 laps do not
    // fit an int. The test asks only that one more scene loads and the launch exits with 0, not
    // which scene it is.
    for (const Case& c : {Case{2000000000, -7}, Case{-5, 3}, Case{40, 2000000000}}) {
        SCOPED_TRACE(std::to_string(c.previousLevel) + " in lap " + std::to_string(c.lap));
        FlowRun run("GiftScene", 160);
        run.saved("GiftPreviousLevel", c.previousLevel);
        run.saved("Lap", c.lap);
        popThreeBalloons(run);
        run.input("120 click noThanks");
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.scenes().size(), 2u);
    }
}

}  // namespace

namespace {

TEST(FlowLaunch, TheShopBadgeShowsWhenASkinCanBeBought) {
    struct Case {
        int gems;
        bool allOwned;
        bool badge;
    };
    // 2999 and 3000 gems stand on either side of the limit, and the last case shows that gems
    // alone are not enough once nothing is left to unlock.
    for (const Case& c : {Case{2999, false, false}, Case{3000, false, true}, Case{3000, true, false}}) {
        SCOPED_TRACE(std::to_string(c.gems) + (c.allOwned ? " all owned" : " one locked"));
        FlowRun run("HLevel3", 10);
        run.saved("Gem", c.gems);
        // Skins 1 to 8 have an unlock entry here and skin 0 gets none. Skin 4 is the one left
        // locked.
        for (int skin = 1; skin < 9; ++skin)
            if (c.allOwned || skin != 4) run.saved("isUnlockedNail" + std::to_string(skin), 1);
        bool shown = false;
        run.everyFrame([&shown](eng::Engine& engine, long long frame) {
            if (frame == 5) shown = engine.activeScene()->find("notificationIcon") != nullptr;
        });
        run.run();
        EXPECT_EQ(shown, c.badge);
    }
}

}  // namespace

namespace {

TEST(FlowLaunch, TheOfferCohortGetsTheOfferBeforeTheSuccessPanel) {
    struct Case {
        const char* scene;
        const char* cohort;
        bool allOwned;
        bool offer;
    };
    // The first case meets every condition for the offer. The others change one thing each: the
    // skins owned, the cohort, then the level.
    const Case cases[] = {{"HLevel13", "KeepItOrlose", false, true},
                          {"HLevel13", "KeepItOrlose", true, false},
                          {"HLevel13", "UpperRoad", false, false},
                          {"HLevel4", "KeepItOrlose", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.cohort + (c.allOwned ? " all owned" : ""));
        FlowRun run(c.scene, 60 * 12);
        run.options.autoplay = true;
        run.options.ads = app::AdMode::None;
        run.cohort(c.cohort);
        if (c.allOwned)
            for (int skin = 1; skin < 9; ++skin) run.saved("isUnlockedNail" + std::to_string(skin), 1);
        long long offerAt = -1, successAt = -1;
        run.everyFrame([&](eng::Engine& engine, long long frame) {
            // The launch may reach the next level within its 720 frames, and panels found there
            // must not count.
            if (engine.activeScene()->name() != c.scene) return;
            if (offerAt < 0 && engine.activeScene()->find("KeepItOrLosePanel")) offerAt = frame;
            if (successAt < 0 && engine.activeScene()->find("PanelSuccess")) successAt = frame;
        });
        run.run();
        EXPECT_EQ(offerAt >= 0, c.offer);
        // The success panel is due in every case, with or without an offer.
        ASSERT_GE(successAt, 0);
        // The offer comes first; the success panel follows once it is answered.
        if (c.offer) {
            EXPECT_GT(successAt, offerAt);
        }
    }
}

}  // namespace
