// Whole launches from the splash: what it sets up, how long it lasts, and where it resumes the
// player from the saved level number.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/levelflow/SplashScene.h"
#include "game/services/Brimvale.h"
#include "game/services/Services.h"
#include "FlowFixture.h"

namespace {

using flowtest::FlowRun;

// Past the splash and into the first frames of the level it loads.
constexpr long long kThroughTheSplash = 130;

// Gives the frame of the first trace entry for `name`, so a scene loaded twice reports its earlier
// load. The -1 for a scene that never loaded matches no real frame, so a comparison against an
// expected frame fails instead of passing by chance.
long long sceneFrame(const FlowRun& run, const std::string& name) {
    for (const auto& e : run.trace("scene"))
        if (e["name"] == name) return e["frame"].get<long long>();
    return -1;
}

// Matches any fragment of a log line, so callers can name the telling words without the values
// around them.
bool loggedContaining(const FlowRun& run, const std::string& part) {
    for (const auto& e : run.trace("log"))
        if (e["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

TEST(SplashLaunch, AFreshInstallSeesTheSplashForItsAnimationThenLevelOne) {
    for (const float dt : {1.0f / 60.0f, 0.02f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        FlowRun run("", kThroughTheSplash);
        run.options.dt = dt;
        float length = 0.0f;
        int frameRate = 0;
        std::optional<game::PacingSettings> pacing;
        // The hook writes into locals captured by reference, so they must be declared before it
        // and outlive run.run().
        run.everyFrame([&](eng::Engine& engine, long long frame) {
            // The splash's component is reached through the active scene, so its length is taken
            // on frame 0, before the level replaces it.
            if (frame == 0) {
                auto* splash = engine.activeScene()->findComponent<game::SplashScene>();
                ASSERT_TRUE(splash && splash->anim);
                length = splash->anim->currentStateLength();
                // Something else set earlier: the splash must put its own pacing in place.
                game::Brimvale::SetInterstitialAdsDisplayConditions(engine, 1, 2, 9, 4);
            }
            // Read one frame after the odd values were planted, so 30, 30, 3 and 5 below can only
            // come from a later call that replaced 1, 2, 9 and 4.
            if (frame == 1) {
                frameRate = engine.targetFrameRate();
                pacing = engine.find<game::Services>()->pacing().settings();
            }
        });
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"Splash", "HLevel1"}));
        EXPECT_EQ(sceneFrame(run, "Splash"), 0);
        // The load frame checked next is length / dt rounded up: a 1 s animation gives 60 at 1/60
        // s and 50 at 0.02 s. The 1e-3 taken off first keeps a quotient such as 50.00001 from
        // counting as 51.
        ASSERT_GT(length, 0.5f) << "a splash the player can see";
        // The scene loads at the end of the frame in which the splash has waited its length.
        EXPECT_EQ(sceneFrame(run, "HLevel1"), std::llround(std::ceil(length / dt - 1e-3)));
        EXPECT_EQ(run.writtenValues("totalScene"), std::vector<int>{35});
        ASSERT_FALSE(run.storeWrites("Lap").empty());
        EXPECT_EQ(run.storeWrites("Lap").front()["value"], 0);
        EXPECT_EQ(frameRate, 60);
        // Still empty if frame 1 was never reached; the assertion stops the test before the
        // dereferences below.
        ASSERT_TRUE(pacing);
        EXPECT_EQ(pacing->delayInSecondsBeforeFirstInterstitialAd, 30);
        EXPECT_EQ(pacing->delayInSecondsBetweenInterstitialAds, 30);
        EXPECT_EQ(pacing->maxGamesBetweenInterstitialAds, 3);
        EXPECT_EQ(pacing->delayInSecondsBetweenRewardedVideoAndInterstitial, 5) << "-1 is the facade's default";
    }
}

// Levels 1 to 35 are lap 0; after that each lap replays scenes 6 to 35, thirty levels long. The
// scene number is therefore the level minus 30 times the lap: 66 on lap 2 gives 66 - 60 = HLevel6.
TEST(SplashLaunch, ResumesAtTheSceneAndLapOfTheSavedLevel) {
    struct Case {
        // Empty means the key is not saved at all, which is a different case from a saved 0.
        std::optional<int> level, lap;
        const char* cohort;
        int lapAfter;
        const char* scene;
        int levelAfter;
    };
    const Case cases[] = {
        {35, {}, nullptr, 0, "HLevel35", 35},
        {36, {}, nullptr, 1, "HLevel6", 36},
        {65, {}, nullptr, 1, "HLevel35", 65},
        {66, {}, nullptr, 2, "HLevel6", 66},
        {40, 4, nullptr, 1, "HLevel10", 40},  // a saved lap that disagrees is put right
        {{}, {}, "ShorterLevel", 0, "SLevel1", 1},
        // A level number below 1 was never played: read as level 1, not as a scene to correct.
        {0, {}, nullptr, 0, "HLevel1", 1},
        {-5, 3, nullptr, 0, "HLevel1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " from level " + (c.level ? std::to_string(*c.level) : "none"));
        FlowRun run("", kThroughTheSplash);
        if (c.level) run.saved("levelCurrent", *c.level);
        if (c.lap) run.saved("Lap", *c.lap);
        if (c.cohort) run.cohort(c.cohort);
        run.run();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"Splash", c.scene}));
        ASSERT_FALSE(run.storeWrites("Lap").empty());
        EXPECT_EQ(run.storeWrites("Lap").front()["value"], c.lapAfter);
        // The fallback 0 equals no expected level, so a key that was never stored fails here too.
        EXPECT_EQ(run.store().getInt("levelCurrent", 0), c.levelAfter) << "the level scene counts on from there";
        EXPECT_FALSE(loggedContaining(run, "outside the loop"));
        EXPECT_FALSE(loggedContaining(run, "no scene"));
    }
}

// No shipped scene has one; a scene that does gets the loop's first level, lap 0 and level 1.
TEST(SplashLaunch, TheLastLevelButtonGoesBackToTheLoopsFirstLevel) {
    // The cast gives both list entries the type const char*; a bare nullptr beside a string
    // literal would leave the loop's list type undeducible.
    for (const char* cohort : {static_cast<const char*>(nullptr), "ShorterLevel"}) {
        SCOPED_TRACE(cohort ? cohort : "no cohort");
        FlowRun run("Restart", 10);
        run.addScene("Restart", R"({"name":"Restart","objects":[
            {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
                {"name":"level1Button","components":[{"type":"UiImage"},{"type":"Button"}]}]},
            {"name":"LastLevel","components":[{"type":"LastLevel","fields":{"level1Button":"Canvas/level1Button"}}]}]})");
        // Level 48 on lap 1 lies well inside the loop, so both saved values have to change for the
        // reset to show.
        run.saved("levelCurrent", 48);
        run.saved("Lap", 1);
        if (cohort) run.cohort(cohort);
        run.input("3 click level1Button");
        run.run();
        EXPECT_EQ(run.scenes(), (std::vector<std::string>{"Restart", cohort ? "SLevel1" : "HLevel1"}));
        // Comparing the whole list also demands that Lap is written exactly once.
        EXPECT_EQ(run.writtenValues("Lap"), std::vector<int>{0});
        ASSERT_FALSE(run.storeWrites("levelCurrent").empty());
        // The first write is the button's reset; the stored value after it shows that the loaded
        // level left the number at 1.
        EXPECT_EQ(run.storeWrites("levelCurrent").front()["value"], 1);
        EXPECT_EQ(run.store().getInt("levelCurrent", 0), 1);
    }
}

// Searches the raw text of the source scenes without launching them, quotes included, so a longer
// name that merely contains the word does not match.
TEST(SplashLaunch, NoShippedSceneHoldsALastLevelButton) {
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CUBETRAIL_SOURCE_CONTENT) / "scenes")) {
        std::ifstream in(entry.path());
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("\"LastLevel\""), std::string::npos) << entry.path().filename();
    }
}

}  // namespace
