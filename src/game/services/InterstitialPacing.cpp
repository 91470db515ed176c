/*
 * Decides from clock readings and a games counter whether an interstitial may be shown. apply()
 * must come before allows() for the caller's settings to count, and the other calls move the times
 * and counter it compares.
 */
#include "game/services/InterstitialPacing.h"

#include <limits>

namespace game {

PacingSettings PacingSettings::fromCall(int beforeFirst, int between, int maxGames, int rewardedGap) {
    PacingSettings s;
    s.delayInSecondsBeforeFirstInterstitialAd = beforeFirst;
    s.delayInSecondsBetweenInterstitialAds = between;
    s.maxGamesBetweenInterstitialAds = maxGames;
    s.delayInSecondsBetweenRewardedVideoAndInterstitial = rewardedGap == -1 ? kDefaultRewardedGap : rewardedGap;
    return s;
}

void InterstitialPacing::apply(const PacingSettings& settings, double now, bool everShown) {
    settings_ = settings;
    lastInterstitial_ = now;
    lastRewarded_ = now;
    games_ = 0;
    everShown_ = everShown;
}

bool InterstitialPacing::allows(double now) const {
    // This gap outranks the rules below. By default, a rewarded video at 107 refuses an
    // interstitial at 110, even after three games.
    if (now - lastRewarded_ < settings_.delayInSecondsBetweenRewardedVideoAndInterstitial) return false;
    if (everShown_) {
        if (now - lastInterstitial_ >= settings_.delayInSecondsBetweenInterstitialAds) return true;
        return games_ >= settings_.maxGamesBetweenInterstitialAds;
    }
    // Compared with the clock itself, not the time since apply(): with 30, an apply() at 10 allows
    // the first ad at 30.
    return now >= settings_.delayInSecondsBeforeFirstInterstitialAd;
}

void InterstitialPacing::interstitialClosed(double now) {
    everShown_ = true;
    games_ = 0;
    lastInterstitial_ = now;
}

void InterstitialPacing::gameFinished() {
    // A player who never sees an ad must not wrap the counter round to a refusal.
    if (games_ < std::numeric_limits<int>::max()) ++games_;
}

}  // namespace game
