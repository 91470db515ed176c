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

constexpr long long kWinAndGoOn = 60 * 25;

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int finishReports(const FlowRun& run) {
    int finishes = 0;
    for (const auto& e : run.trace("analytics")) finishes += e["call"] == "OnGameFinished" ? 1 : 0;
    return finishes;
}

// The run fails at `frame` as if the character had met a wall.
void failAt(FlowRun& run, long long frame) {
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
    for (const Case& c : {Case{nullptr, "GiftScene"}, Case{"SpecialBalloon", "GiftSceneAB"}}) {
        SCOPED_TRACE(c.giftScene);
        FlowRun run("HLevel5", kWinAndGoOn);
        run.options.autoplay = true;
        run.options.ads = app::AdMode::None;
        if (c.cohort) run.cohort(c.cohort);
        run.run();
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"HLevel5", c.giftScene, "HLevel6"}));
        ASSERT_FALSE(run.storeWrites("isZoneChange").empty());
        EXPECT_EQ(run.storeWrites("isZoneChange").back()["value"], 1);
        EXPECT_EQ(run.store().getInt("GiftPreviousLevel", 0), 5);
        EXPECT_EQ(run.store().getInt("levelCurrent", 0), 6);
    }
}

TEST(FlowLaunch, TheShorterLevelsFollowEachOther) {
    FlowRun run("SLevel7", kWinAndGoOn);
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    run.cohort("ShorterLevel");
    run.run();
    const auto scenes = run.scenes();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[1], "SLevel8");
}

TEST(FlowLaunch, LevelNumbersCountOnInTheSecondLap) {
    FlowRun run("HLevel10", 5);
    run.saved("totalScene", 35);
    run.saved("Lap", 1);
    run.run();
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
        run.input("90 click SkipButton");
        run.run();
        EXPECT_EQ(finishReports(run), c.skipped ? 1 : 0);
        EXPECT_EQ(contains(run.scenes(), "HLevel4"), c.skipped);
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
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"HLevel3", "HLevel3"}));
}

TEST(FlowLaunch, TheUpperRoadCohortEndsOnTheUpperRoadForTen) {
    FlowRun run("HLevel3", kWinAndGoOn);
    run.options.autoplay = true;
    run.options.ads = app::AdMode::None;
    run.cohort("UpperRoad");
    bool normalSeen = false, upperSeen = false;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        if (frame != 10) return;
        normalSeen = engine.activeScene()->findComponent<game::TenXNormal>() != nullptr;
        upperSeen = engine.activeScene()->findComponent<game::TenXUpper>() != nullptr;
    });
    run.run();
    EXPECT_FALSE(normalSeen);
    EXPECT_TRUE(upperSeen);
    ASSERT_FALSE(run.storeWrites("bonusMultiplier").empty());
    EXPECT_EQ(run.storeWrites("bonusMultiplier").back()["value"], 10);
    EXPECT_TRUE(contains(run.scenes(), "HLevel4"));
}

TEST(FlowLaunch, TheGiftSceneLeadsOnAcrossLaps) {
    struct Case {
        int previousLevel, lap;
        const char* cohort;
        const char* next;
        int lapAfter;
    };
    const Case cases[] = {{35, 0, nullptr, "HLevel6", 1}, {65, 1, nullptr, "HLevel6", 2}, {40, 1, nullptr, "HLevel11", 1},
                          {5, 0, nullptr, "HLevel6", 0}, {5, 0, "ShorterLevel", "SLevel6", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next + std::string(" after ") + std::to_string(c.previousLevel));
        FlowRun run("GiftScene", 20);
        run.saved("totalScene", 35);
        run.saved("GiftPreviousLevel", c.previousLevel);
        run.saved("Lap", c.lap);
        if (c.cohort) run.cohort(c.cohort);
        run.input("5 click noThanks");
        run.input("6 click noThanks");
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
    run.saved("levelCurrent", 70);
    run.input("5 click ButtonExit");
    run.run();
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"ShopScene", "HLevel10"}));
}

TEST(FlowLaunch, ABadSavedLapNeverEndsTheGame) {
    FlowRun run("GiftScene", 20);
    run.saved("GiftPreviousLevel", 2000000000);
    run.saved("Lap", -7);
    run.input("5 click noThanks");
    run.run();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.scenes().size(), 2u);
}

}  // namespace
