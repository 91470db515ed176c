// Time: the clocks of one frame. Written only by the Engine; read by everyone.
#pragma once

namespace eng {

struct Time {
    static constexpr float kFixedStep = 0.02f;

    float deltaTime = 0.0f;          // game time of this frame (scaled)
    float unscaledDeltaTime = 0.0f;  // the application's clock for this frame
    double time = 0.0;               // game time since launch (scaled)
    double unscaledTime = 0.0;       // application clock since launch
    float fixedDeltaTime = kFixedStep;
    float timeScale = 1.0f;          // 0 pauses game time (ads use this)
    long long frameCount = 0;        // the current frame (the last one between frames); the first is 0
    bool inFixedStep = false;        // true during fixedUpdate calls: deltaTime is the fixed step
};

}  // namespace eng
