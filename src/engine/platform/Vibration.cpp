// Vibration: the backend (an engine system) and the SDL game-controller rumble.
#include "engine/platform/Vibration.h"

#include "engine/platform/SdlLibrary.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserVibration.h"
#endif

#include "engine/core/Engine.h"
#include "engine/core/System.h"

namespace eng {

namespace {

class VibrationBackend final : public System {
public:
    explicit VibrationBackend(Engine& engine) : engine_(engine) {}

    void setRumble(std::unique_ptr<Rumble> rumble) { rumble_ = std::move(rumble); }

    void pulse(int milliseconds) {
        if (engine_.trace().enabled()) engine_.trace().event("vibrate", {{"ms", milliseconds}});
        if (rumble_) rumble_->pulse(milliseconds);
    }

    // The first frame's picture is out by the second frame's end.
    void lateFrame(Engine& /*engine*/) override {
        if (framesSeen_ > 1) return;
        if (++framesSeen_ == 2 && rumble_) rumble_->warmUp();
    }

private:
    Engine& engine_;
    std::unique_ptr<Rumble> rumble_;
    int framesSeen_ = 0;
};

// SDL's game-controller system starts once the first picture is out (or at the first pulse, if
// that comes sooner), not at launch: it scans the input devices, which the first frame need not
// wait for, and a run's first pulse should not either. It is started on the thread that runs the
// frames, where SDL's events are pumped.
class ControllerRumble final : public Rumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble() override {
        if (controller_) sdl()->GameControllerClose(controller_);
        if (ready_) sdl()->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    void warmUp() override { start(); }

    void pulse(int milliseconds) override {
        start();
        if (!ready_) return;
        if (controller_ && !sdl()->GameControllerGetAttached(controller_)) {
            sdl()->GameControllerClose(controller_);
            controller_ = nullptr;
        }
        if (!controller_) controller_ = openFirst();
        if (!controller_) return;
        // Both motors: the phone's single motor is closest to low and high frequency together.
        sdl()->GameControllerRumble(controller_, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds));
    }

private:
    void start() {
        if (started_) return;
        started_ = true;
        ready_ = sdl() && sdl()->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    static SDL_GameController* openFirst() {
        for (int i = 0; i < sdl()->NumJoysticks(); ++i)
            if (sdl()->IsGameController(i))
                if (SDL_GameController* c = sdl()->GameControllerOpen(i)) return c;
        return nullptr;
    }

    bool started_ = false;
    bool ready_ = false;
    SDL_GameController* controller_ = nullptr;
};

}  // namespace

void Vibration::vibrate(Engine& engine, int milliseconds) {
    if (milliseconds <= 0) return;
    if (auto* backend = engine.find<VibrationBackend>()) backend->pulse(milliseconds);
}

void Vibration::install(Engine& engine, std::unique_ptr<Rumble> rumble) {
    auto* backend = engine.find<VibrationBackend>();
    if (!backend) backend = &engine.addSystem(std::make_unique<VibrationBackend>(engine));
    backend->setRumble(std::move(rumble));
}

std::unique_ptr<Rumble> Vibration::controllerRumble() {
#ifdef __EMSCRIPTEN__
    return browserVibration();  // in a phone's browser the phone's own motor
#else
    return std::make_unique<ControllerRumble>();
#endif
}

}  // namespace eng
