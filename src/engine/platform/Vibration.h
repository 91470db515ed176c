// Vibration: the haptic pulse of a running engine.
//
// The application gives its engine a backend at start-up; the backend lives in the engine as a
// system, so it goes with the engine it traces to, and two engines never shake each other's
// device. An engine with no backend ignores pulses.
//
//   eng::Vibration::install(engine, headless ? nullptr : eng::Vibration::controllerRumble());
//   eng::Vibration::vibrate(engine, 25);   // {"ev":"vibrate","ms":25} in the trace, and a rumble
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
    // The pulse, through `engine`'s backend. Does nothing for ms <= 0 or when it has none.
    static void vibrate(Engine& engine, int milliseconds);

    // Gives `engine` a backend shaking `rumble` (null: trace only). Installing again replaces the
    // rumble.
    static void install(Engine& engine, std::unique_ptr<Rumble> rumble);

    // Desktop rumble: the first game controller plugged in, found afresh when it is unplugged.
    // Shakes nothing when SDL's controller support cannot start or none is present. In a page:
    // the browser's vibration (web/BrowserVibration).
    static std::unique_ptr<Rumble> controllerRumble();
};

}  // namespace eng
