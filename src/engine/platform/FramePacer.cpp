// FramePacer: sleeping out a frame.
#include "engine/platform/FramePacer.h"

#include <thread>

namespace eng {

void FramePacer::wait(int framesPerSecond) {
#ifdef __EMSCRIPTEN__
    (void)framesPerSecond;  // the browser paces a page's frames
#else
    if (framesPerSecond <= 0) framesPerSecond = 60;
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / framesPerSecond));
    auto now = Clock::now();
    if (!started_ || now > next_ + period) next_ = now;  // start, or fell behind: start afresh
    started_ = true;
    next_ += period;
    std::this_thread::sleep_until(next_);
#endif
}

void FramePacer::idle() {
#ifndef __EMSCRIPTEN__
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
#endif
}

double FramePacer::tick() {
    auto now = Clock::now();
    double seconds = ticked_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
    last_ = now;
    ticked_ = true;
    return seconds;
}

}  // namespace eng
