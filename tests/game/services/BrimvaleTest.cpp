// The static facade: forwards to the installed services, and keeps its promises without them.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "game/services/Brimvale.h"

namespace {

using game::Brimvale;

TEST(Brimvale, WithoutServicesEveryCallbackRunsAtOnce) {
    // The installed services are static state shared by all tests in the process, so they are
    // cleared first, whichever test ran before.
    Brimvale::uninstall();
    int interstitials = 0;
    // A list records the number of calls as well as the value: {false} means called exactly once,
    // with no reward.
    std::vector<bool> rewards;
    int settings = 0;
    Brimvale::ShowInterstitial([&] { ++interstitials; });
    Brimvale::ShowRewardedVideo([&](bool r) { rewards.push_back(r); });
    Brimvale::ShowGDPRSettings([&] { ++settings; });
    Brimvale::ShowBanner();
    Brimvale::ShowGDPRBanner();
    Brimvale::OnGameStarted("1");
    Brimvale::OnGameFinished(true, 0.0f, "1");
    Brimvale::SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    // No update or frame has run by now. Without services nothing could call back later, so game
    // code waiting for a callback would be stuck if it were not run inside the call.
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(settings, 1);
    EXPECT_FALSE(Brimvale::IsRewardedVideoAvailable());
    EXPECT_EQ(Brimvale::GetPlayerCohort(), std::nullopt);
}

TEST(Brimvale, ForwardsToTheInstalledServices) {
    servicestest::ScratchDir dir;
    game::ServicesOptions options;
    // Forcing the cohort makes the answer independent of the country and the draw.
    options.cohortOverride = game::CohortOverride::forced("ShorterLevel");
    servicestest::Launch launch(dir.path(), game::HeadlessAdMode::Watch, std::move(options));
    Brimvale::install(*launch.services);

    EXPECT_TRUE(Brimvale::GetPlayerCohort() == "ShorterLevel");
    EXPECT_FALSE(Brimvale::GetPlayerCohort() == "KeepItOrlose");
    Brimvale::SetInterstitialAdsDisplayConditions(30, 30, 3, -1);
    Brimvale::OnGameFinished(true, 0.0f, "3");
    EXPECT_EQ(launch.services->pacing().gamesSinceInterstitial(), 1);
    EXPECT_TRUE(Brimvale::IsRewardedVideoAvailable());
    std::vector<bool> rewards;
    Brimvale::ShowRewardedVideo([&](bool r) { rewards.push_back(r); });
    // The fake clock moves only through advance. Eleven seconds are enough for the ten-second
    // rewarded ad to run out.
    launch.advance(11.0);
    EXPECT_EQ(rewards, std::vector<bool>{true});

    // The services belong to launch, which is destroyed at the end of the test, so the facade has
    // to let go of them first.
    Brimvale::uninstall();
    EXPECT_EQ(Brimvale::installed(), nullptr);
}

}  // namespace
