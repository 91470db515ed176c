// BackKey: what Escape and the phone's back key mean in the game. Each press closes the panel on
// top, else quits through the normal quit path (so the quit records are written):
//   - a house ad covering the game: its close button, where the ad shows one; headless, where
//     `--ads` decides how ads end, the press is taken and the ad runs on;
//   - the privacy settings screen: its Close button;
//   - the HUD's settings panel, while open: closed as its gear button would close it.
//
// Add it after the Keyboard, the UI system and the services' systems: it reads this frame's
// presses at the start of the frame, before the game's components run.
#pragma once

#include "engine/core/System.h"
#include "engine/input/Keyboard.h"

namespace eng {
class Engine;
}  // namespace eng

namespace game {

class Services;

class BackKey final : public eng::System {
public:
    // `services` may be null: a run without publisher services has no ads or privacy screen.
    explicit BackKey(const Services* services) : services_(services) {}

    void beginFrame(eng::Engine& engine) override;

private:
    // True when a panel took the press.
    bool closeTopPanel(eng::Engine& engine) const;

    const Services* services_;
};

}  // namespace game
