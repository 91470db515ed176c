#include "game/services/HouseAdProvider.h"

#include <algorithm>
#include <utility>

namespace game {

HouseAdProvider::HouseAdProvider(std::unique_ptr<AdPresenter> presenter, HouseAdTiming timing)
    : presenter_(std::move(presenter)), timing_(timing) {}

bool HouseAdProvider::isReady(AdKind) const { return presenter_ != nullptr && !showing_; }

double HouseAdProvider::lengthOf(AdKind kind) const {
    return kind == AdKind::Rewarded ? timing_.rewardedSeconds : timing_.interstitialSeconds;
}

bool HouseAdProvider::show(AdKind kind, AdListener listener) {
    if (!isReady(kind)) return false;
    const AdView view{kind, 0.0, lengthOf(kind)};
    if (!presenter_->open(view)) return false;
    showing_ = true;
    started_ = false;
    kind_ = kind;
    listener_ = std::move(listener);
    return true;
}

void HouseAdProvider::update(double now) {
    if (!showing_) return;
    // The clock starts at the first frame the ad is up, so a long frame before it is not lost.
    if (!started_) {
        started_ = true;
        startedAt_ = now;
    }
    const double elapsed = now - startedAt_;
    const double length = lengthOf(kind_);
    if (elapsed >= length) {
        finish(kind_ == AdKind::Rewarded);
        return;
    }
    presenter_->show(AdView{kind_, elapsed, std::max(0.0, length - elapsed)});
    if (presenter_->closePressed()) finish(false);
}

void HouseAdProvider::finish(bool rewarded) {
    presenter_->close();
    showing_ = false;
    // Take the listener out first: a report may start the next ad.
    AdListener listener = std::exchange(listener_, {});
    if (rewarded && listener.onRewarded) listener.onRewarded();
    if (listener.onClosed) listener.onClosed(false);
}

}  // namespace game
