/*
 * Checks when an interstitial may be shown, with every time passed in by hand as seconds. apply
 * sets the limits and starts the waits; gameFinished, interstitialClosed and rewardedResult report
 * what happened since, and allows answers from that state for a given time. Before the first
 * interstitial only time counts, and after it either enough time or enough finished games will do.
 * The gap after a rewarded video has to be over in both cases.
 */
#include <gtest/gtest.h>

#include "game/services/InterstitialPacing.h"

namespace {

using game::InterstitialPacing;
using game::PacingSettings;

// In order: 30 seconds before the first interstitial, 30 between two, 3 games between two, and the
// rewarded gap, where -1 is read as 5 seconds.
const PacingSettings kGameSettings = PacingSettings::fromCall(30, 30, 3, -1);

TEST(InterstitialPacing, MinusOneMeansFiveSecondsOnlyForTheRewardedGap) {
    EXPECT_EQ(kGameSettings.delayInSecondsBetweenRewardedVideoAndInterstitial, 5);
    const auto others = PacingSettings::fromCall(-1, -1, -1, 0);
    EXPECT_EQ(others.delayInSecondsBeforeFirstInterstitialAd, -1);
    EXPECT_EQ(others.delayInSecondsBetweenInterstitialAds, -1);
    EXPECT_EQ(others.maxGamesBetweenInterstitialAds, -1);
    EXPECT_EQ(others.delayInSecondsBetweenRewardedVideoAndInterstitial, 0);
}

TEST(InterstitialPacing, FreshInstallWaitsForApplicationTime) {
    InterstitialPacing pacing;
    pacing.apply(kGameSettings, 0.5, false);
    EXPECT_FALSE(pacing.allows(3.0));   // the rewarded gap counts from applying
    EXPECT_FALSE(pacing.allows(29.9));
    // The first wait is measured from application time 0, not from applying at 0.5, which would
    // have moved it to 30.5.
    EXPECT_TRUE(pacing.allows(30.0));
    // Games played do not shorten the first wait.
    for (int i = 0; i < 5; ++i) pacing.gameFinished();
    EXPECT_FALSE(pacing.allows(20.0));
}

TEST(InterstitialPacing, AfterOneEitherTimeOrGames) {
    InterstitialPacing pacing;
    pacing.apply(kGameSettings, 0.0, false);
    // The next one is allowed by time at 40 + 30 = 70.
    pacing.interstitialClosed(40.0);
    EXPECT_TRUE(pacing.everShown());
    EXPECT_FALSE(pacing.allows(50.0));
    EXPECT_FALSE(pacing.allows(69.9));
    EXPECT_TRUE(pacing.allows(70.0));

    // Closing restarts both the time and the games. By time the next would be due at 100, so at 75
    // only the third finished game can allow it.
    pacing.interstitialClosed(70.0);
    pacing.gameFinished();
    pacing.gameFinished();
    EXPECT_FALSE(pacing.allows(75.0));
    pacing.gameFinished();
    EXPECT_TRUE(pacing.allows(75.0));
}

TEST(InterstitialPacing, RewardedGapWinsOverEverything) {
    InterstitialPacing pacing;
    pacing.apply(kGameSettings, 0.0, true);
    // Ten games are well past the limit of 3, so only the rewarded gap, which ends at 100 + 5 =
    // 105, can still refuse.
    for (int i = 0; i < 10; ++i) pacing.gameFinished();
    pacing.rewardedResult(100.0);
    EXPECT_FALSE(pacing.allows(104.9));
    EXPECT_TRUE(pacing.allows(105.0));
}

TEST(InterstitialPacing, EverShownFromStoreSkipsTheFirstDelay) {
    InterstitialPacing pacing;
    pacing.apply(kGameSettings, 0.0, true);
    // The 30 seconds are not over and no game has been finished, so neither way is open yet.
    EXPECT_FALSE(pacing.allows(10.0));
    for (int i = 0; i < 3; ++i) pacing.gameFinished();
    EXPECT_TRUE(pacing.allows(10.0));
    // Applying again resets the games and the times.
    pacing.apply(kGameSettings, 10.0, true);
    EXPECT_EQ(pacing.gamesSinceInterstitial(), 0);
    // The rewarded gap counts again from applying at 10 and lasts until 15, and the earlier games
    // no longer help.
    EXPECT_FALSE(pacing.allows(14.0));
}

}  // namespace
