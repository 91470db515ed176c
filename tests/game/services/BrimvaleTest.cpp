// The static facade: forwards to the services of the engine it is given, and keeps its promises
// without them.
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/core/Engine.h"
#include "game/services/Brimvale.h"

namespace {

using game::Brimvale;

TEST(Brimvale, WithoutServicesEveryCallbackRunsAtOnce) {
    eng::Engine engine;
    int interstitials = 0;
    std::vector<bool> rewards;
    int settings = 0;
    Brimvale::ShowInterstitial(engine, [&] { ++interstitials; });
    Brimvale::ShowRewardedVideo(engine, [&](bool r) { rewards.push_back(r); });
    Brimvale::ShowGDPRSettings(engine, [&] { ++settings; });
    // None of the calls from here to the checks takes a callback, so the test only asks that they
    // return with no services present.
    Brimvale::ShowBanner(engine);
    Brimvale::ShowGDPRBanner(engine);
    Brimvale::OnGameStarted(engine, "1");
    Brimvale::OnGameFinished(engine, true, 0.0f, "1");
    Brimvale::SetInterstitialAdsDisplayConditions(engine, 30, 30, 3, -1);
    // No frame has run, so a callback held back for a later one would still be uncounted here.
    EXPECT_EQ(interstitials, 1);
    // One answer, false: the caller is still told, once, that no reward was earned.
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(settings, 1);
    EXPECT_FALSE(Brimvale::IsRewardedVideoAvailable(engine));
    EXPECT_EQ(Brimvale::GetPlayerCohort(engine), std::nullopt);
}

TEST(Brimvale, ForwardsToTheServicesOfItsEngine) {
    servicestest::ScratchDir dir;
    game::ServicesOptions options;
    options.cohortOverride = game::CohortOverride::forced("ShorterLevel");
    servicestest::Launch launch(dir.path(), game::HeadlessAdMode::Watch, std::move(options));
    eng::Engine engine;
    // The engine gets a raw pointer while launch keeps ownership; launch is declared first, so the
    // services outlive the engine.
    engine.provide<game::Services>(launch.services.get());

    // An empty optional equals no string, so this also proves that a cohort is set.
    EXPECT_TRUE(Brimvale::GetPlayerCohort(engine) == "ShorterLevel");
    EXPECT_FALSE(Brimvale::GetPlayerCohort(engine) == "KeepItOrlose");
    Brimvale::SetInterstitialAdsDisplayConditions(engine, 30, 30, 3, -1);
    Brimvale::OnGameFinished(engine, true, 0.0f, "3");
    EXPECT_EQ(launch.services->pacing().gamesSinceInterstitial(), 1);
    EXPECT_TRUE(Brimvale::IsRewardedVideoAvailable(engine));
    std::vector<bool> rewards;
    Brimvale::ShowRewardedVideo(engine, [&](bool r) { rewards.push_back(r); });
    // The engine runs no frame here: advance moves the fake clock and updates the services itself,
    // long enough for the watched video to end and report true.
    launch.advance(11.0);
    EXPECT_EQ(rewards, std::vector<bool>{true});

    // Another engine in the same process has none of them.
    eng::Engine other;
    EXPECT_EQ(Brimvale::GetPlayerCohort(other), std::nullopt);
    EXPECT_FALSE(Brimvale::IsRewardedVideoAvailable(other));
}

}  // namespace
