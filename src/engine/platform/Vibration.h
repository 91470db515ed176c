// Vibration: the haptic pulse, called statically from anywhere in the game.
//
// The static call forwards to the backend that the application installs at start-up for its
// engine; that backend lives in the engine as a system, so nothing outlives the engine it traces
// to. With nothing installed a pulse does nothing.
//
//   eng::Vibration::install(engine, headless ? nullptr : eng::Vibration::controllerRumble());
//   eng::Vibration::vibrate(25);   // {"ev":"vibrate","ms":25} in the trace, and a rumble
//
// Every pulse of 1 ms or more is traced, whether a device shakes or not.
#pragma once

#include <memory>

namespace eng {

class Engine;

// Something that shakes: a phone's motor, a game controller.
class Rumble {
public:
    virtual ~Rumble() = default;
    virtual void pulse(int milliseconds) = 0;
    // Called once, on the frame after the first picture: slow set-up that neither the first
    // frame nor the first pulse of a run should wait for.
    virtual void warmUp() {}
};

class Vibration {
public:
    // The pulse. Does nothing for ms <= 0 or with no backend installed.
    static void vibrate(int milliseconds);

    // Makes `engine` the receiver of pulses, shaking `rumble` (null: trace only). Installing again
    // replaces the rumble and the engine.
    static void install(Engine& engine, std::unique_ptr<Rumble> rumble);
    static void uninstall();
    static bool installed();

    // Desktop rumble: the first game controller plugged in, found afresh when it is unplugged.
    // Shakes nothing when SDL's controller support cannot start or none is present. In a page:
    // the browser's vibration (web/BrowserVibration).
    static std::unique_ptr<Rumble> controllerRumble();
};

}  // namespace eng
