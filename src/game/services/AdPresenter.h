// AdPresenter: puts a house ad on screen and tells when the viewer closes it. The house ad
// provider owns the timeline; a presenter only draws it and relays the close button.
#pragma once

#include "game/services/AdProvider.h"

namespace game {

struct AdView {
    AdKind kind = AdKind::Interstitial;
    double elapsed = 0.0;    // seconds since the ad opened, on the application clock
    double remaining = 0.0;  // the countdown shown to the viewer
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Covers the game with the ad; false when it cannot be shown.
    virtual bool open(const AdView& view) = 0;
    // Called every frame while open, with the countdown.
    virtual void show(const AdView& view) = 0;
    // Whether the viewer asked to close it since the last frame.
    virtual bool closePressed() = 0;
    virtual void close() = 0;
};

}  // namespace game
