// Vibration: the game's haptic pulse, called statically from the run, the shop and the gift
// scenes.
//
// VibrateBoth reads the "vibration" setting at each call, so the settings toggle takes effect at
// once, and forwards to the platform's pulse (eng::Vibration), which the application installs at
// start-up together with the save store (StoredBool::install).
#pragma once

namespace game {

class Vibration {
public:
    static constexpr int kPulseMilliseconds = 25;

    // One 25 ms pulse when "vibration" (absent: 1) holds 1; nothing otherwise.
    static void VibrateBoth();
};

}  // namespace game
