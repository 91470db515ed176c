// FramePacer: holds a windowed loop to a frame rate by sleeping out the rest of each frame, so the
// loop never spins uncapped even when vsync is off or does not block.
#pragma once

#include <chrono>

namespace eng {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Sleeps until 1/fps after the previous call's wake-up (no catching up after a long frame).
    // In a page the browser paces the frames and neither call waits.
    void wait(int framesPerSecond);
    // A short rest while no frames run (the window is in the background).
    void idle();
    // Seconds since the previous call of tick(); the first call gives 0.
    double tick();

private:
    Clock::time_point next_{};
    Clock::time_point last_{};
    bool started_ = false;
    bool ticked_ = false;
};

}  // namespace eng
