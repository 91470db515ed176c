// InterstitialPacing: whether an interstitial may be shown now, from the four pacing settings,
// the time of the last interstitial and rewarded video, and the games finished since.
//
// Times are seconds on the application's unscaled clock. Pure state: the caller reads the clock
// and keeps the ever-shown flag in the store.
#pragma once

namespace game {

struct PacingSettings {
    static constexpr int kDefaultRewardedGap = 5;

    int delayInSecondsBeforeFirstInterstitialAd = 30;
    int delayInSecondsBetweenInterstitialAds = 30;
    int maxGamesBetweenInterstitialAds = 3;
    int delayInSecondsBetweenRewardedVideoAndInterstitial = kDefaultRewardedGap;

    // -1 for the rewarded gap stands for the default; the others are taken as given.
    static PacingSettings fromCall(int beforeFirst, int between, int maxGames, int rewardedGap);
};

class InterstitialPacing {
public:
    // Applies `settings` at `now`: both "last" times become now and the games counter 0.
    void apply(const PacingSettings& settings, double now, bool everShown);

    bool allows(double now) const;

    void interstitialClosed(double now);
    void rewardedResult(double now) { lastRewarded_ = now; }
    void gameFinished();

    const PacingSettings& settings() const { return settings_; }
    bool everShown() const { return everShown_; }
    int gamesSinceInterstitial() const { return games_; }

private:
    PacingSettings settings_;
    double lastInterstitial_ = 0.0;
    double lastRewarded_ = 0.0;
    int games_ = 0;
    bool everShown_ = false;
};

}  // namespace game
