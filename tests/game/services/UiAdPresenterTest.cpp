// The house ad on screen: its panel and countdown, the close button, what an early close costs,
// and input kept from the game while the ad covers it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "OnScreenFixture.h"
#include "engine/ui/Text.h"
#include "game/services/UiAdPresenter.h"

namespace {

using game::UiAdPresenter;
using servicestest::OnScreenRun;

// Gives a marker text when there is no countdown, so a missing panel shows as a failed comparison
// instead of a null access.
std::string countdownOnScreen(OnScreenRun& run) {
    eng::SceneObject* countdown = run.find(UiAdPresenter::kCountdownName);
    return countdown ? countdown->getComponent<eng::Text>()->text() : std::string("(none)");
}

TEST(UiAdPresenter, InterstitialCoversTheGameCountsDownAndClosesOnX) {
    OnScreenRun run;
    int completed = 0;
    run.services->ShowInterstitial([&] { ++completed; }, true, std::nullopt);
    // No frame has run since the request, so the panel has to be built inside the call.
    ASSERT_NE(run.find("AdPanel"), nullptr) << "up in the frame that asked for it";
    EXPECT_GT(run.find("AdPanel")->getComponent<eng::Canvas>()->sortOrder, 0) << "above the HUD";
    EXPECT_EQ(run.find("AdTitle")->getComponent<eng::Text>()->text(), "Cubetrail");
    EXPECT_EQ(countdownOnScreen(run), "Ad ends in 5");
    EXPECT_EQ(run.find("AdRewardHint"), nullptr) << "no reward to lose";

    // 70 frames are about 1.17 seconds, which leaves 3.83 of the 5 and is shown rounded up to 4.
    run.frames(70);
    EXPECT_EQ(countdownOnScreen(run), "Ad ends in 4");
    EXPECT_EQ(completed, 0);

    // tapOn presses, releases and runs one frame, so the checks after it hold for the very frame
    // of the close.
    run.tapOn(UiAdPresenter::kCloseButtonName);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(run.find("AdPanel"), nullptr);
    EXPECT_FALSE(run.services->isAdCovering());
    EXPECT_EQ(run.engine.time().timeScale, 1.0f);
    // 400 frames are about 6.7 seconds, well past the moment the ad would have ended by itself.
    run.frames(400);
    EXPECT_EQ(completed, 1) << "the ad's end does not report again";
    EXPECT_EQ(run.hudClicks, 0) << "the close press did not fall through to the HUD";
}

TEST(UiAdPresenter, InterstitialLeftAloneClosesAtTheEnd) {
    OnScreenRun run;
    int completed = 0;
    run.services->ShowInterstitial([&] { ++completed; }, true, std::nullopt);
    // Five frames beyond the ad's five seconds leave room for rounding in the clock.
    run.frames(5 * 60 + 5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(run.find("AdPanel"), nullptr);
}

TEST(UiAdPresenter, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* label;
        int framesBeforeClose;  // negative: never closed
        std::vector<bool> results;
    };
    // The middle case closes after 570 frames, half a second before the end, to show that a nearly
    // complete view earns nothing.
    const Case cases[] = {
        {"closed at once", 0, {false}},
        {"closed a moment before the end", 10 * 60 - 30, {false}},
        {"watched to the end", -1, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new run for each case, so no earlier ad or its pacing can affect the next.
        OnScreenRun run;
        std::vector<bool> results;
        run.services->ShowRewardedVideo([&](bool rewarded) { results.push_back(rewarded); }, std::nullopt);
        ASSERT_NE(run.find("AdRewardHint"), nullptr);
        EXPECT_EQ(countdownOnScreen(run), "Ad ends in 10");
        if (c.framesBeforeClose >= 0) {
            run.frames(c.framesBeforeClose);
            // Nothing may be reported while the ad is still up, since the result depends on how it
            // ends.
            EXPECT_TRUE(results.empty());
            run.tapOn(UiAdPresenter::kCloseButtonName);
        } else {
            run.frames(10 * 60 + 5);
        }
        // Comparing whole lists catches a missing or a doubled report as well as a wrong value.
        EXPECT_EQ(results, c.results) << "reported in the frame the ad ended";
        EXPECT_EQ(run.find("AdPanel"), nullptr);
        run.frames(30);
        EXPECT_EQ(results, c.results) << "and only once";
    }
}

TEST(UiAdPresenter, PressesUnderTheAdNeverReachTheGame) {
    OnScreenRun run;
    const glm::vec2 middle{360.0f, 640.0f};  // on the HUD button
    const glm::vec2 aside{100.0f, 1100.0f};  // where the game is steered
    run.tap(middle);
    // Without this check the later ones could pass simply because the probe or the button sees
    // nothing at all.
    ASSERT_EQ(run.probe().downs, 1) << "the probe sees taps with no ad up";
    ASSERT_EQ(run.hudClicks, 1);

    // A drag the player is in when the ad comes up.
    run.pointer.press(aside);
    // The frame lets the game see the press before the ad opens, so a drag is really under way.
    run.frame();
    run.services->ShowInterstitial([] {}, true, std::nullopt);
    // Taken after the ad is up, so anything added from here on was seen under it. That includes
    // the held and up states of the drag that began before.
    const int seenBefore = run.probe().seen();
    run.frames(3);
    run.pointer.release(aside);
    run.frame();
    run.tap(middle);
    run.tap({20.0f, 1260.0f});
    // A long press is tried besides the taps, because held is reported in frames where down and up
    // are not.
    run.pointer.press(aside);
    run.frames(3);
    run.pointer.release(aside);
    run.frame();
    EXPECT_EQ(run.probe().seen(), seenBefore) << "no down, held or up under the ad";
    EXPECT_EQ(run.hudClicks, 1) << "the HUD is covered";

    // Scripted clicks are asked about by button name and not by position, so the guard has to tell
    // the ad's own button from the game's.
    EXPECT_FALSE(run.guard->allowsClick("HudButton")) << "scripted clicks on game buttons are held back";
    EXPECT_TRUE(run.guard->allowsClick(UiAdPresenter::kCloseButtonName));
    run.tapOn(UiAdPresenter::kCloseButtonName);
    // The tap that closes the ad is withheld from the game too, although the cover is gone by the
    // end of that frame.
    EXPECT_EQ(run.probe().seen(), seenBefore);

    EXPECT_TRUE(run.guard->allowsClick("HudButton"));
    const int downsBefore = run.probe().downs;
    // The same spot as under the ad, so only the ad's absence can explain the different result.
    run.tap(middle);
    EXPECT_EQ(run.probe().downs, downsBefore + 1) << "input is the game's again";
    EXPECT_EQ(run.hudClicks, 2);
}

TEST(UiAdPresenter, AHudButtonHeldWhenTheAdOpensDoesNotClickUnderIt) {
    OnScreenRun run;
    const glm::vec2 middle{360.0f, 640.0f};  // on the HUD button, and on the ad's backdrop
    // The press lands on the HUD button while no ad is up, and the release comes at the same point
    // under the ad. The click has to be dropped although press and release would match.
    run.pointer.press(middle);
    run.frame();
    run.services->ShowInterstitial([] {}, true, std::nullopt);
    run.frames(2);
    run.pointer.release(middle);
    run.frame();
    EXPECT_EQ(run.hudClicks, 0);
}

TEST(UiAdPresenter, FollowsTheGameIntoANewSceneAndKeepsItsInput) {
    OnScreenRun run;
    int completed = 0;
    run.services->ShowInterstitial([&] { ++completed; }, true, std::nullopt);
    run.frames(70);
    run.engine.loadScene("Next");
    // The requested scene becomes active during this frame, so the checks come after it.
    run.frame();
    ASSERT_EQ(run.scene().name(), "Next");
    // The first frame of the new scene.
    run.pointer.press({360.0f, 640.0f});
    run.pointer.release({360.0f, 640.0f});
    // Press and release were queued before this frame, so panel and input guard both have to be in
    // force in the first frame of the new scene.
    run.frame();
    EXPECT_EQ(run.probe().seen(), 0) << "the press belongs to the ad";
    EXPECT_EQ(run.hudClicks, 0) << "the panel was back before the press";
    ASSERT_NE(run.find("AdPanel"), nullptr) << "rebuilt in the new scene";
    // 72 frames have run, 1.2 seconds, so 3.8 are left; a restarted countdown would show 5.
    EXPECT_EQ(countdownOnScreen(run), "Ad ends in 4") << "the countdown carried on";

    // Game code clearing the scene's objects takes the panel too, until the frame's end.
    run.scene().destroy(run.find("AdPanel"));
    // This frame runs with the panel already marked for removal, so holding back input must not
    // depend on the panel being there.
    run.tap({100.0f, 1100.0f});
    EXPECT_EQ(run.probe().seen(), 0) << "input is held back all the same";
    ASSERT_NE(run.find("AdPanel"), nullptr) << "and the panel is back";

    run.tapOn(UiAdPresenter::kCloseButtonName);
    // The callback outlives both the scene change and the rebuilt panel, and still runs once.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(run.find("AdPanel"), nullptr);
}

TEST(UiAdPresenter, OnlyWindowedRunsPutTheAdOnScreen) {
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        OnScreenRun run(headless);
        run.services->ShowInterstitial([] {}, true, std::nullopt);
        // The ad covers the game in both kinds of run; only the panel depends on there being a
        // screen.
        EXPECT_TRUE(run.services->isAdCovering());
        EXPECT_EQ(run.find("AdPanel") != nullptr, !headless);
    }
}

TEST(UiAdPresenter, CountdownShowsTheSecondsStillToRun) {
    // Seconds are rounded up, so 4.2 shows 5 and 0.01 still shows 1, and 0 appears only once the
    // time is up. A frame can step past the end, so negative values are held at 0.
    const std::pair<double, const char*> cases[] = {
        {10.0, "Ad ends in 10"}, {4.2, "Ad ends in 5"}, {4.0, "Ad ends in 4"},
        {0.01, "Ad ends in 1"},  {0.0, "Ad ends in 0"}, {-0.5, "Ad ends in 0"},
    };
    for (const auto& [remaining, text] : cases) EXPECT_EQ(UiAdPresenter::countdownText(remaining), text) << remaining;
}

}  // namespace
