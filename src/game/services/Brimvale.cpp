/*
 * Passes each call to the one Services object behind a static pointer, which install sets and
 * uninstall clears. The pointer is tested on every call, so the game may call at any time: without
 * services, queries answer "none" or false and plain notifications are dropped. Interstitials,
 * rewarded videos and the GDPR settings instead run their completion callback directly, because
 * the caller may be waiting on it to go on.
 */
#include "game/services/Brimvale.h"

#include "game/services/Services.h"

namespace game {

Services* Brimvale::services_ = nullptr;

// Keeps only the address, so a second install replaces the first and releases nothing.
void Brimvale::install(Services& services) { services_ = &services; }
void Brimvale::uninstall() { services_ = nullptr; }
Services* Brimvale::installed() { return services_; }

std::optional<std::string> Brimvale::GetPlayerCohort() {
    return services_ ? services_->GetPlayerCohort() : std::nullopt;
}

void Brimvale::OnGameStarted(const std::string& levelNumber) {
    if (services_) services_->OnGameStarted(levelNumber);
}

void Brimvale::OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                              const std::optional<EventProperties>& eventProperties) {
    if (services_) services_->OnGameFinished(levelComplete, score, levelNumber, eventProperties);
}

void Brimvale::ShowBanner(const std::function<void(float)>& onBannerDisplayed) {
    if (services_) services_->ShowBanner(onBannerDisplayed);
}

void Brimvale::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                const std::optional<std::string>& tag) {
    // Exactly one branch handles the callback: it is either moved into the services or run here,
    // never both. An empty callback is tested first, since calling an empty std::function throws.
    if (services_) {
        services_->ShowInterstitial(std::move(onComplete), ignoreConditions, tag);
    } else if (onComplete) {
        onComplete();
    }
}

bool Brimvale::IsRewardedVideoAvailable() { return services_ && services_->IsRewardedVideoAvailable(); }

void Brimvale::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>& tag) {
    if (services_) {
        services_->ShowRewardedVideo(std::move(onComplete), tag);
    } else if (onComplete) {
        // False tells the caller that no reward was earned, so none is granted without a video.
        onComplete(false);
    }
}

void Brimvale::SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                   int delayInSecondsBetweenInterstitialAds,
                                                   int maxGamesBetweenInterstitialAds,
                                                   int delayInSecondsBetweenRewardedVideoAndInterstitial) {
    // Without services the values are dropped, not kept for later, so set them after install.
    if (services_) {
        services_->SetInterstitialAdsDisplayConditions(delayInSecondsBeforeFirstInterstitialAd,
                                                       delayInSecondsBetweenInterstitialAds,
                                                       maxGamesBetweenInterstitialAds,
                                                       delayInSecondsBetweenRewardedVideoAndInterstitial);
    }
}

void Brimvale::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    if (services_) {
        services_->ShowGDPRSettings(std::move(onSettingsClosed));
    } else if (onSettingsClosed) {
        onSettingsClosed();
    }
}

void Brimvale::ShowGDPRBanner() {
    if (services_) services_->ShowGDPRBanner();
}

}  // namespace game
