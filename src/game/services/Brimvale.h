// Brimvale: the static facade through which the game reaches the publisher services.
//
// Every operation takes the engine it is called from and forwards to the Services the
// application provided to that engine (found there by type, as the store is). With none there (a
// test that does not need them) each still keeps its promise: no cohort, no ads, and every
// callback run at once, so no screen waits for an ad that will never come.
//
//   engine.provide<game::Services>(&services);
//   if (game::Brimvale::IsPlayerCohort(engine(), "ShorterLevel")) ...
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/EventProperties.h"

namespace eng {
class Engine;
}

namespace game {

class Services;

class Brimvale {
public:
    // The A/B group of this install, or none; the same on every call while the game runs.
    static std::optional<std::string> GetPlayerCohort(const eng::Engine& engine);
    // Whether this install is in the A/B group `cohort` ("ShorterLevel", "UpperRoad", ...).
    static bool IsPlayerCohort(const eng::Engine& engine, std::string_view cohort);
    static void OnGameStarted(eng::Engine& engine, const std::string& levelNumber);
    // Also counts one game towards the interstitial pacing.
    static void OnGameFinished(eng::Engine& engine, bool levelComplete, float score, const std::string& levelNumber,
                               const std::optional<EventProperties>& eventProperties = std::nullopt);
    static void ShowBanner(eng::Engine& engine, const std::function<void(float)>& onBannerDisplayed = {});
    // `onComplete` runs exactly once: after the ad closes, or before this returns when none is
    // shown.
    static void ShowInterstitial(eng::Engine& engine, std::function<void()> onComplete, bool ignoreConditions = false,
                                 const std::optional<std::string>& tag = std::nullopt);
    static bool IsRewardedVideoAvailable(const eng::Engine& engine);
    // `onComplete` runs exactly once: true as soon as the reward is earned; false when the video
    // closed or failed without it, or before this returns when none is loaded.
    static void ShowRewardedVideo(eng::Engine& engine, std::function<void(bool)> onComplete,
                                  const std::optional<std::string>& tag = std::nullopt);
    // -1 for the last value means the default of 5 seconds.
    static void SetInterstitialAdsDisplayConditions(eng::Engine& engine, int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds,
                                                    int delayInSecondsBetweenRewardedVideoAndInterstitial);
    static void ShowGDPRSettings(eng::Engine& engine, std::function<void()> onSettingsClosed = {});
    static void ShowGDPRBanner(eng::Engine& engine);

private:
    static Services* services(const eng::Engine& engine);
};

}  // namespace game
