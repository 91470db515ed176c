// Vibration: the game's haptic pulse, called statically from the run, the shop and the gift
// scenes with the engine they run in.
//
// VibrateBoth reads the "vibration" setting from the engine's save store at each call, so the
// settings toggle takes effect at once, and forwards to the engine's pulse (eng::Vibration),
// whose backend the application installs at start-up.
#pragma once

namespace eng {
class Engine;
}

namespace game {

class Vibration {
public:
    static constexpr int kPulseMilliseconds = 25;

    // One 25 ms pulse when "vibration" (absent, or no store: 1) holds 1; nothing otherwise.
    static void VibrateBoth(eng::Engine& engine);
};

}  // namespace game
