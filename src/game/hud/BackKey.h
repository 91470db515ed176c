// BackKey: what Escape and the phone's back key mean in the game: each screen's own way out.
// A press, in this order:
//   - a house ad covering the game: its close button, where the ad shows one; headless, where
//     `--ads` decides how ads end, the press is taken and the ad runs on;
//   - the privacy settings screen: its Close button;
//   - the level's "Quit?" panel, while open: quits through the normal quit path (so the quit
//     records are written);
//   - the HUD's settings panel, while open: closed as its gear button would close it;
//   - the screen's BackButton (the shop's BACK, the gift's "NO, THANKS"), when it can be pressed;
//   - in a level (a QuitPanel in the scene): opens the "Quit?" panel while the level is at rest,
//     and does nothing during a run;
//   - on a screen with a BackButton that cannot be pressed yet: nothing;
//   - anywhere else (the splash): quits through the normal quit path.
//
// Add it after the Keyboard, the UI system and the services' systems: it reads this frame's
// presses at the start of the frame, before the game's components run.
#pragma once

#include "engine/core/System.h"
#include "engine/input/Keyboard.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace game {

class Services;

class BackKey final : public eng::System {
public:
    // `services` may be null: a run without publisher services has no ads or privacy screen.
    explicit BackKey(const Services* services) : services_(services) {}

    void beginFrame(eng::Engine& engine) override;

private:
    // What one press does; false when it quits.
    bool handled(eng::Engine& engine) const;
    // The screen's own way out; false when the screen has none and the press should quit.
    static bool screenWayOut(eng::Engine& engine, eng::Scene& scene);

    const Services* services_;
};

}  // namespace game
