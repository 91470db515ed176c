// HouseAdProvider: the desktop's own full-screen advertisement for interstitials and rewarded
// videos. Each runs a countdown on the application clock; the viewer may close it at any time.
// An interstitial closes by itself at the end. A rewarded video grants its reward at the end,
// reports it at once and then closes; closed before the end it gives none.
#pragma once

#include <memory>

#include "game/services/AdPresenter.h"
#include "game/services/AdProvider.h"

namespace game {

struct HouseAdTiming {
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 10.0;
};

class HouseAdProvider final : public AdProvider {
public:
    HouseAdProvider(std::unique_ptr<AdPresenter> presenter, HouseAdTiming timing = {});

    bool isReady(AdKind kind) const override;
    bool show(AdKind kind, AdListener listener) override;
    bool isShowing() const override { return showing_; }
    void update(double now) override;

private:
    double lengthOf(AdKind kind) const;
    void finish(bool rewarded);

    std::unique_ptr<AdPresenter> presenter_;
    HouseAdTiming timing_;
    bool showing_ = false;
    bool started_ = false;  // the first update after show() fixes the start time
    AdKind kind_ = AdKind::Interstitial;
    double startedAt_ = 0.0;
    AdListener listener_;
};

}  // namespace game
