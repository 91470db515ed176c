// Brimvale: the static facade through which the game reaches the publisher services.
//
// Every operation forwards to the Services object the application installed at start-up. With
// none installed (a test that does not need them) each still keeps its promise: no cohort, no
// ads, and every callback run at once, so no screen waits for an ad that will never come.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/services/EventProperties.h"

namespace game {

class Services;

class Brimvale {
public:
    // The services stay owned by the caller, who uninstalls them before they go.
    static void install(Services& services);
    static void uninstall();
    static Services* installed();

    // The A/B group of this install, or none; the same on every call while the game runs.
    static std::optional<std::string> GetPlayerCohort();
    static void OnGameStarted(const std::string& levelNumber);
    // Also counts one game towards the interstitial pacing.
    static void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                               const std::optional<EventProperties>& eventProperties = std::nullopt);
    static void ShowBanner(const std::function<void(float)>& onBannerDisplayed = {});
    // `onComplete` runs exactly once: after the ad closes, or before this returns when none is
    // shown.
    static void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions = false,
                                 const std::optional<std::string>& tag = std::nullopt);
    static bool IsRewardedVideoAvailable();
    // `onComplete` runs exactly once: true as soon as the reward is earned; false when the video
    // closed or failed without it, or before this returns when none is loaded.
    static void ShowRewardedVideo(std::function<void(bool)> onComplete,
                                  const std::optional<std::string>& tag = std::nullopt);
    // -1 for the last value means the default of 5 seconds.
    static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds,
                                                    int delayInSecondsBetweenRewardedVideoAndInterstitial);
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed = {});
    static void ShowGDPRBanner();

private:
    static Services* services_;
};

}  // namespace game
