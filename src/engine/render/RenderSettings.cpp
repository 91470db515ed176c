// RenderSettings: the fog curve (the shader evaluates the same formula) and lookup.
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace eng {

float RenderSettings::fogAmount(float distance) const {
    if (!fog) return 0.0f;
    float keep = 1.0f;
    switch (fogMode) {
        case FogMode::Linear:
            // With fogStart 0 and fogEnd 300, distance 75 keeps 225/300 = 0.75, so fogAmount is
            // 0.25. When fogEnd is not beyond fogStart, a hard step at fogEnd avoids dividing by
            // zero.
            keep = fogEnd > fogStart ? (fogEnd - distance) / (fogEnd - fogStart)
                                     : (distance < fogEnd ? 1.0f : 0.0f);
            break;
        case FogMode::Exponential:
            keep = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared:
            keep = std::exp(-(fogDensity * distance) * (fogDensity * distance));
            break;
    }
    // Linear keep passes 1 before fogStart and drops below 0 after fogEnd; the clamp holds both
    // ends.
    return 1.0f - std::clamp(keep, 0.0f, 1.0f);
}

RenderSettings* RenderSettings::first(const Scene& scene) {
    // Scans the scene itself, so it does not depend on a registry having been filled.
    for (RenderSettings* s : scene.findComponents<RenderSettings>())
        if (s->enabled()) return s;
    return nullptr;
}

}  // namespace eng
