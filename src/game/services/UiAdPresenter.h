// UiAdPresenter: the house ad on screen for windowed runs. A full-screen panel over the game and
// its HUD: the game's name and pitch, the countdown and a close button that works at any time
// (the provider decides what an early close means; for a rewarded video it says so on screen).
//
// The panel's canvas sorts above every other, so the UI system draws it on top and gives it every
// press; AdInputGuard keeps those presses from the game's own components.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/services/AdPresenter.h"
#include "game/services/ScenePanel.h"

namespace game {

class UiAdPresenter final : public AdPresenter {
public:
    static constexpr int kSortOrder = 32000;
    // Scripts click the close button by this name; it alone answers while an ad covers the game.
    static constexpr const char* kCloseButtonName = "AdCloseButton";
    static constexpr const char* kCountdownName = "AdCountdown";

    explicit UiAdPresenter(eng::Engine& engine);

    bool open(const AdView& view) override;
    void show(const AdView& view) override;
    bool closePressed() override;
    void close() override;

    // The panel now on screen, or null.
    eng::SceneObject* panel() const { return panel_.root(); }
    // "Ad ends in N", N counted up to the next whole second.
    static std::string countdownText(double remaining);

private:
    eng::SceneObject* build(eng::Scene& scene);

    eng::Engine& engine_;
    ScenePanel panel_;
    AdView view_;
    eng::Ref<eng::Text> countdown_;
    bool closeRequested_ = false;
};

}  // namespace game
