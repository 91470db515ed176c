// AdProvider: a source of interstitials and rewarded videos behind the services.
//
// A provider shows at most one ad at a time and reports what happened through the listener;
// the services turn that into the game's callbacks, so a provider never calls game code.
#pragma once

#include <functional>

namespace game {

enum class AdKind { Interstitial, Rewarded };

struct AdListener {
    // The viewer earned the reward (rewarded videos only); the ad may still be on screen.
    std::function<void()> onRewarded;
    // The ad is gone. `failed` when it could not be played at all. Always the last report.
    std::function<void(bool failed)> onClosed;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;
    // Loaded and able to start now.
    virtual bool isReady(AdKind kind) const = 0;
    // Starts an ad; false (and no report) when it cannot. Once started, every report comes
    // from a later update(), never from inside show().
    virtual bool show(AdKind kind, AdListener listener) = 0;
    virtual bool isShowing() const = 0;
    // Called once a frame with the application clock.
    virtual void update(double now) = 0;
};

// The `--ads none` provider: nothing is ever loaded.
class NoAdProvider final : public AdProvider {
public:
    bool isReady(AdKind) const override { return false; }
    bool show(AdKind, AdListener) override { return false; }
    bool isShowing() const override { return false; }
    void update(double) override {}
};

}  // namespace game
