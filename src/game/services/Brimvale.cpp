/*
 * Forwards each call to the Services object registered in the given engine, looked up anew every
 * time, so no pointer is kept here between calls. Without one, the queries answer none or false,
 * and the interstitial, rewarded video and settings calls run their completion callback before
 * returning, so a caller must be ready for it to run inside the call.
 */
#include "game/services/Brimvale.h"

#include "engine/core/Engine.h"
#include "game/services/Services.h"

namespace game {

Services* Brimvale::services(const eng::Engine& engine) { return engine.find<Services>(); }

std::optional<std::string> Brimvale::GetPlayerCohort(const eng::Engine& engine) {
    const Services* found = services(engine);
    // No services and no cohort give the same empty result, so callers cannot tell them apart.
    return found ? found->GetPlayerCohort() : std::nullopt;
}

bool Brimvale::IsPlayerCohort(const eng::Engine& engine, std::string_view cohort) {
    const std::optional<std::string> playing = GetPlayerCohort(engine);
    // The optional is tested before it is read, and the match is exact: with "UpperRoad" playing,
    // "upperRoad" gives false.
    return playing && *playing == cohort;
}

void Brimvale::OnGameStarted(eng::Engine& engine, const std::string& levelNumber) {
    if (Services* found = services(engine)) found->OnGameStarted(levelNumber);
}

void Brimvale::OnGameFinished(eng::Engine& engine, bool levelComplete, float score, const std::string& levelNumber,
                              const std::optional<EventProperties>& eventProperties) {
    if (Services* found = services(engine)) found->OnGameFinished(levelComplete, score, levelNumber, eventProperties);
}

void Brimvale::ShowBanner(eng::Engine& engine, const std::function<void(float)>& onBannerDisplayed) {
    if (Services* found = services(engine)) found->ShowBanner(onBannerDisplayed);
}

void Brimvale::ShowInterstitial(eng::Engine& engine, std::function<void()> onComplete, bool ignoreConditions,
                                const std::optional<std::string>& tag) {
    if (Services* found = services(engine)) {
        found->ShowInterstitial(std::move(onComplete), ignoreConditions, tag);
    } else if (onComplete) {
        // The check above matters: calling an empty std::function throws std::bad_function_call.
        onComplete();
    }
}

bool Brimvale::IsRewardedVideoAvailable(const eng::Engine& engine) {
    const Services* found = services(engine);
    // The null test must come first, as it guards the call after it.
    return found && found->IsRewardedVideoAvailable();
}

void Brimvale::ShowRewardedVideo(eng::Engine& engine, std::function<void(bool)> onComplete,
                                 const std::optional<std::string>& tag) {
    if (Services* found = services(engine)) {
        found->ShowRewardedVideo(std::move(onComplete), tag);
    } else if (onComplete) {
        // False tells the caller that no reward was earned, so nothing may be granted on this
        // path.
        onComplete(false);
    }
}

void Brimvale::SetInterstitialAdsDisplayConditions(eng::Engine& engine, int delayInSecondsBeforeFirstInterstitialAd,
                                                   int delayInSecondsBetweenInterstitialAds,
                                                   int maxGamesBetweenInterstitialAds,
                                                   int delayInSecondsBetweenRewardedVideoAndInterstitial) {
    if (Services* found = services(engine)) {
        // Four ints in a row: the compiler would not notice two swapped, so keep this order in
        // step with the parameters.
        found->SetInterstitialAdsDisplayConditions(delayInSecondsBeforeFirstInterstitialAd,
                                                   delayInSecondsBetweenInterstitialAds, maxGamesBetweenInterstitialAds,
                                                   delayInSecondsBetweenRewardedVideoAndInterstitial);
    }
}

void Brimvale::ShowGDPRSettings(eng::Engine& engine, std::function<void()> onSettingsClosed) {
    if (Services* found = services(engine)) {
        found->ShowGDPRSettings(std::move(onSettingsClosed));
    } else if (onSettingsClosed) {
        onSettingsClosed();
    }
}

void Brimvale::ShowGDPRBanner(eng::Engine& engine) {
    if (Services* found = services(engine)) found->ShowGDPRBanner();
}

}  // namespace game
