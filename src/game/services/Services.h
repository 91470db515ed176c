// Services: the desktop publisher services behind the Brimvale facade — cohort, interstitial
// pacing, rewarded videos, analytics outbox and privacy consent.
//
// Owned by the application and provided to its engine at start-up; tests build their own with
// a fake host. Everything runs on the main thread. Contracts the game relies on:
//   - every ad callback runs exactly once: inside the call when no ad is shown, otherwise from
//     update() after the ad has reported, with the pacing state already updated;
//   - a rewarded video reports true only when its reward was earned;
//   - the cohort is fixed by start() and the same for the rest of the run.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/services/AdProvider.h"
#include "game/services/AnalyticsOutbox.h"
#include "game/services/CohortAssignment.h"
#include "game/services/Consent.h"
#include "game/services/ConsentPresenter.h"
#include "game/services/EventProperties.h"
#include "game/services/InterstitialPacing.h"
#include "game/services/ServicesHost.h"

namespace game {

// `--cohort NAME` / `--no-cohort`: replaces the cohort for this run only; nothing is stored.
struct CohortOverride {
    bool active = false;
    std::optional<std::string> cohort;

    static CohortOverride forced(std::string name) { return {true, std::move(name)}; }
    static CohortOverride cleared() { return {true, std::nullopt}; }
};

struct ServicesOptions {
    CohortSettings cohorts;
    std::string countryCode;           // lower case, from the locale
    bool platformDrawsCohorts = true;  // the desktop build draws; a phone build would not
    CohortOverride cohortOverride;
    std::filesystem::path outboxFile;  // in the data folder
};

// A uniform draw from [0, 1), used once for the cohort.
using UnitDraw = std::function<double()>;

class Services {
public:
    Services(ServicesHost& host, eng::Store& store, std::unique_ptr<AdProvider> ads,
             std::unique_ptr<ConsentPresenter> consentPresenter, UnitDraw draw, ServicesOptions options);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Counts the launch and settles the cohort. Call once, before the first scene.
    void start();
    // Once a frame, after the game's updates: advances the ads and delivers their callbacks.
    void update();

    // The facade's operations.
    std::optional<std::string> GetPlayerCohort() const;
    void OnGameStarted(const std::string& levelNumber);
    void OnGameFinished(bool levelComplete, float score, const std::string& levelNumber,
                        const std::optional<EventProperties>& eventProperties);
    void ShowBanner(const std::function<void(float)>& onBannerDisplayed);
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          const std::optional<std::string>& tag);
    bool IsRewardedVideoAvailable() const;
    void ShowRewardedVideo(std::function<void(bool)> onComplete, const std::optional<std::string>& tag);
    void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                             int delayInSecondsBetweenInterstitialAds,
                                             int maxGamesBetweenInterstitialAds,
                                             int delayInSecondsBetweenRewardedVideoAndInterstitial);
    void ShowGDPRSettings(std::function<void()> onSettingsClosed);
    void ShowGDPRBanner();

    // While true the game is paused, muted and gets no input.
    bool isAdCovering() const { return active_.has_value(); }
    const InterstitialPacing& pacing() const { return pacing_; }
    const std::string& sessionId() const { return sessionId_; }
    Consent& consent() { return consent_; }

private:
    struct ActiveAd {
        AdKind kind = AdKind::Interstitial;
        std::function<void()> onInterstitialComplete;
        std::function<void(bool)> onRewardedComplete;
        bool reported = false;
    };

    void interstitialClosed(bool failed);
    void rewardEarned();
    void rewardedClosed();
    void record(const std::string& call, nlohmann::json fields);
    void runDueCallbacks();

    ServicesHost& host_;
    eng::Store& store_;
    std::unique_ptr<AdProvider> ads_;
    std::unique_ptr<ConsentPresenter> consentPresenter_;
    UnitDraw draw_;
    ServicesOptions options_;
    Consent consent_;
    AnalyticsOutbox outbox_;
    InterstitialPacing pacing_;

    bool started_ = false;
    std::optional<std::string> cohort_;
    std::optional<ActiveAd> active_;
    // Game callbacks owed by the ads, run after the provider's update has returned.
    std::deque<std::function<void()>> due_;
    bool bannerOpen_ = false;
    bool settingsOpen_ = false;
    std::vector<std::function<void()>> settingsClosed_;
    std::string sessionId_;
    long long sequence_ = 0;
};

}  // namespace game
