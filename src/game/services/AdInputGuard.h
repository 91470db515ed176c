// AdInputGuard: while an ad covers the game, input is the ad's alone. Every press is consumed at
// the start of the frame, so the game's components see no down(), held() or up() (the UI system,
// which reads the raw press, still works the ad's close button); and of the scripted clicks only
// the ad's close button gets through.
//
// Add it after the Pointer and the UI system. It keeps working when the panel is not up yet, as in
// the first frame of a scene loaded under the ad.
#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/System.h"
#include "engine/input/Pointer.h"
#include "game/services/Services.h"
#include "game/services/UiAdPresenter.h"

namespace game {

class AdInputGuard final : public eng::System {
public:
    explicit AdInputGuard(const Services& services) : services_(services) {}

    void beginFrame(eng::Engine& engine) override {
        if (!services_.isAdCovering()) return;
        if (auto* pointer = engine.find<eng::Pointer>()) pointer->consume();
    }

    // Whether a scripted `click NAME` may go to the UI now.
    bool allowsClick(std::string_view objectName) const {
        return !services_.isAdCovering() || objectName == UiAdPresenter::kCloseButtonName;
    }

private:
    const Services& services_;
};

}  // namespace game
