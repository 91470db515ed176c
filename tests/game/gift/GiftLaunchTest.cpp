// Whole launches of the gift scenes: picks, reveals and their prizes, the exit group, opening
// again for a video, the rainbow balloon, and bad content. Leaving across laps is in
// tests/game/levelflow/FlowLaunchTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/levelflow/FlowFixture.h"
#include "support/ScratchDir.h"

namespace {

using flowtest::FlowRun;

// A reveal comes 1.66 s after its pick: 100 frames at 60 a second.
constexpr long long kRevealFrames = 100;

void ownEverySkin(FlowRun& run) {
    for (int skin = 1; skin < 9; ++skin) run.saved("isUnlockedNail" + std::to_string(skin), 1);
}

// "Gem" writes as the amounts they added, starting from `start`.
std::vector<long long> gemPrizes(const FlowRun& run, long long start = 0) {
    std::vector<long long> prizes;
    for (const auto& write : run.storeWrites("Gem")) {
        const long long value = write["value"];
        prizes.push_back(value - start);
        start = value;
    }
    return prizes;
}

bool usable(eng::Engine& engine, const char* name) {
    const eng::SceneObject* object = engine.activeScene()->find(name);
    const auto* button = object ? object->getComponent<eng::Button>() : nullptr;
    return button && button->usable();
}

// The rainbow balloon of a launch with this seed: the scene's first draw.
int rainbowBalloon(std::uint64_t seed) {
    eng::Random random;
    random.reseed(seed);
    return random.range(0, 9);
}

// Three ordinary balloons of the rainbow scene, in index order.
std::vector<int> ordinaryBalloons(int rainbow) {
    std::vector<int> picks;
    for (int i = 0; i < 9 && picks.size() < 3; ++i)
        if (i != rainbow) picks.push_back(i);
    return picks;
}

TEST(GiftLaunch, ThreePicksPayAtTheirRevealsAndTheFourthNothing) {
    FlowRun run("GiftScene", 420);
    ownEverySkin(run);
    run.saved("totalScene", 35);
    run.saved("GiftPreviousLevel", 5);
    run.input("10 click BaloonObject0");
    run.input("20 click BaloonObject4");
    run.input("30 click BaloonObject8");
    run.input("40 click BaloonObject2");
    run.input("400 click noThanks");
    long long shownBalance = -1;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        if (frame == 399) shownBalance = std::stoll(engine.activeScene()->find("TextCoin")->getComponent<eng::Text>()->text());
    });
    run.run();

    const auto unlocked = run.storeWrites("isUnlockedNail0");
    ASSERT_FALSE(unlocked.empty());
    EXPECT_EQ(unlocked.front()["frame"], 0);
    EXPECT_EQ(unlocked.front()["value"], 1);
    const auto gems = run.storeWrites("Gem");
    ASSERT_EQ(gems.size(), 3u);
    for (std::size_t i = 0; i < gems.size(); ++i) EXPECT_GE(gems[i]["frame"].get<long long>(), 10 + 10 * static_cast<long long>(i) + kRevealFrames - 1);
    for (long long prize : gemPrizes(run)) EXPECT_TRUE(std::set<long long>({25, 50, 75, 100}).count(prize)) << prize;
    EXPECT_TRUE(run.storeWrites("selectedSkin").empty());
    // The coins met the counter: it pulsed, but not once per coin (a coin arriving during a
    // pulse only vanishes); the label counted up to the balance and not one past it.
    const std::size_t pulses = run.trace("vibrate").size() - gems.size();
    EXPECT_GT(pulses, 0u);
    EXPECT_LT(pulses, 3u * 7u);
    EXPECT_EQ(shownBalance, gems.back()["value"].get<long long>());
    EXPECT_TRUE(run.logged("PreviosLevel :  5        0      35"));
    EXPECT_EQ(run.scenes(), (std::vector<std::string>{"GiftScene", "HLevel6"}));
}

TEST(GiftLaunch, TheExitGroupComesInWhenTheThirdBalloonIsRevealed) {
    // The third pick comes before the first reveal; leaving between the reveals would lose prizes.
    FlowRun run("GiftScene", 320);
    ownEverySkin(run);
    run.input("10 click BaloonObject1");
    run.input("40 click BaloonObject2");
    run.input("70 click BaloonObject3");
    run.input("125 click noThanks");
    run.input("190 click noThanks");
    long long exitUsableFrom = -1;
    run.everyFrame([&](eng::Engine& engine, long long frame) {
        if (exitUsableFrom < 0 && engine.activeScene()->name() == "GiftScene" && usable(engine, "noThanks"))
            exitUsableFrom = frame;
    });
    run.run();
    const auto gems = run.storeWrites("Gem");
    ASSERT_EQ(gems.size(), 3u);
    EXPECT_GT(exitUsableFrom, gems.back()["frame"].get<long long>());
    const auto scenes = run.trace("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_GE(scenes[1]["frame"].get<long long>(), 190);
}

TEST(GiftLaunch, ALowDrawWinsTheOneLockedSkinAndNoGems) {
    FlowRun run("GiftScene", 160);
    ownEverySkin(run);
    run.saved("isUnlockedNail5", 0);
    run.saved("selectedSkin", 2);
    run.options.seed = 9;  // its first draw is 0.0026
    run.input("10 click BaloonObject3");
    run.input("12 click BaloonObject6");
    run.run();
    const auto won = run.storeWrites("isUnlockedNail5");
    ASSERT_FALSE(won.empty());
    EXPECT_EQ(won.back()["value"], 1);
    EXPECT_EQ(run.store().getInt("lastSelectedSkin", -1), 2);
    EXPECT_EQ(run.store().getInt("selectedSkin", -1), 5);
    EXPECT_EQ(run.store().getInt("NewSkinUnlocked", 0), 1);
    // The second balloon pays gems: the skin was the visit's one, and none is left anyway.
    EXPECT_EQ(run.storeWrites("Gem").size(), 1u);
    EXPECT_LT(run.storeWrites("Gem").front()["frame"].get<long long>(), 10 + kRevealFrames + 5);
    EXPECT_GT(won.back()["frame"].get<long long>(), 10 + kRevealFrames - 3);
}

TEST(GiftLaunch, OpenAgainTakesAWatchedVideo) {
    struct Case {
        app::AdMode ads;
        bool again;
    };
    for (const Case& c : {Case{app::AdMode::Watch, true}, Case{app::AdMode::Abort, false}}) {
        SCOPED_TRACE(c.again ? "watched" : "closed early");
        FlowRun run("GiftScene", 1000);
        ownEverySkin(run);
        run.options.ads = c.ads;
        for (int i = 0; i < 3; ++i) run.input(std::to_string(5 + i) + " click BaloonObject" + std::to_string(i));
        run.input("130 click ButtonOpenAgain");
        run.run();
        EXPECT_EQ(run.scenes(), c.again ? (std::vector<std::string>{"GiftScene", "GiftScene"})
                                        : std::vector<std::string>{"GiftScene"});
        EXPECT_EQ(run.storeWrites("Gem").size(), 3u);
        if (!c.again) {
            EXPECT_TRUE(usable(run.engine(), "ButtonOpenAgain"));
        }
    }
}

TEST(GiftLaunch, TheRainbowBalloonOpensOnlyAfterAWatchedVideo) {
    struct Case {
        const char* label;
        app::AdMode ads;
        bool skinsOwned;
        bool opens;
        bool paysSkin;
    };
    const Case cases[] = {
        {"no video", app::AdMode::None, true, false, false},
        {"watched, every skin owned", app::AdMode::Watch, true, true, false},
        {"watched, skins locked", app::AdMode::Watch, false, true, true},
    };
    constexpr std::uint64_t kSeed = 7;  // its rainbow prize draw is 0.279, below 0.3
    const int rainbow = rainbowBalloon(kSeed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FlowRun run("GiftSceneAB", 1200);
        run.cohort("SpecialBalloon");
        run.options.seed = kSeed;
        run.options.ads = c.ads;
        if (c.skinsOwned) ownEverySkin(run);
        run.input("10 click BaloonObject" + std::to_string(rainbow));
        // The ordinary picks come after the video, when there is one.
        long long frame = c.ads == app::AdMode::None ? 20 : 900;
        for (int balloon : ordinaryBalloons(rainbow)) run.input(std::to_string(frame++) + " click BaloonObject" + std::to_string(balloon));
        run.run();

        EXPECT_TRUE(run.logged("asdasdasdasdasd: " + std::to_string(rainbow)));
        EXPECT_TRUE(run.logged("countAB: " + std::to_string(rainbow)));
        std::vector<long long> prizes = gemPrizes(run);
        const bool rainbowGems = !prizes.empty() && prizes.front() >= 1000;
        EXPECT_EQ(rainbowGems, c.opens && !c.paysSkin);
        if (rainbowGems) {
            EXPECT_TRUE(std::set<long long>({1000, 1500, 2000, 2500}).count(prizes.front())) << prizes.front();
        }
        EXPECT_EQ(!run.storeWrites("NewSkinUnlocked").empty(), c.paysSkin);
        // Three picks pay, the rainbow balloon among them when it opened; a fourth is refused.
        EXPECT_EQ(prizes.size() + run.storeWrites("NewSkinUnlocked").size(), 3u);
    }
}

TEST(GiftLaunch, TheRainbowBalloonOpensWhateverIsSelectedWhenTheVideoEnds) {
    // An ad's own buttons take the selection; the balloon opened must still be the one tapped.
    constexpr std::uint64_t kSeed = 3;
    const int rainbow = rainbowBalloon(kSeed);
    FlowRun run("GiftSceneAB", 900);
    ownEverySkin(run);
    run.cohort("SpecialBalloon");
    run.options.seed = kSeed;
    run.options.ads = app::AdMode::Watch;
    run.input("10 click BaloonObject" + std::to_string(rainbow));
    run.everyFrame([](eng::Engine& engine, long long frame) {
        if (frame != 60) return;
        auto* ui = engine.find<eng::UiSystem>();
        ui->setSelected(engine.activeScene()->find("TextCoin"));
    });
    run.run();
    const std::vector<long long> prizes = gemPrizes(run);
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_GE(prizes.front(), 1000);
    EXPECT_FALSE(usable(run.engine(), ("BaloonObject" + std::to_string(rainbow)).c_str()));
}

TEST(GiftLaunch, AMissingGiftCubeTemplateIsAContentErrorAtLoad) {
    FlowRun run("GiftScene", 10);
    ASSERT_TRUE(run.options.contentDir);
    std::filesystem::remove(*run.options.contentDir / "Resources/Prefabs/GiftCubes/Cubes4.json");
    std::ostringstream err;
    auto opened = app::Launch::open(run.options, "cubetrail", err);
    ASSERT_TRUE(std::holds_alternative<int>(opened));
    EXPECT_EQ(std::get<int>(opened), 3);
    EXPECT_NE(err.str().find("scenes/GiftScene.json"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Prefabs/GiftCubes/Cubes4"), std::string::npos) << err.str();
}

}  // namespace

namespace {

TEST(GiftLaunch, TheBuiltInPlayerPopsThreeBalloonsAndGoesOn) {
    for (const char* scene : {"GiftScene", "GiftSceneAB"}) {
        SCOPED_TRACE(scene);
        FlowRun run(scene, 600);
        ownEverySkin(run);
        run.saved("GiftPreviousLevel", 5);
        run.options.autoplay = true;
        run.options.ads = app::AdMode::None;
        if (std::string(scene) == "GiftSceneAB") run.cohort("SpecialBalloon");
        run.run();
        const auto scenes = run.trace("scene");
        ASSERT_GE(scenes.size(), 2u);
        EXPECT_EQ(scenes[1]["name"], "HLevel6");
        int prizes = 0;
        for (const auto& write : run.storeWrites("Gem")) prizes += write["frame"] < scenes[1]["frame"] ? 1 : 0;
        EXPECT_EQ(prizes, 3);
    }
}

}  // namespace
