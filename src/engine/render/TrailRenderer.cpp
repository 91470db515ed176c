// TrailRenderer: keeping and ageing the trail points.
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace eng {

void TrailRenderer::update() {
    double now = engine().time().time;
    // Points are stored oldest first, so the loop can stop at the first one young enough. It runs
    // before the emitting check so that a stopped trail still fades.
    while (!points_.empty() && now - points_.front().time > static_cast<double>(time))
        points_.pop_front();
    if (!emitting) return;
    glm::vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

std::vector<TrailRenderer::Point> TrailRenderer::ribbon() const {
    std::vector<Point> out(points_.begin(), points_.end());
    if (emitting) {
        glm::vec3 here = transform().position();
        // The newest kept point can lag behind the object; this joins the ribbon to it, without
        // adding a segment of almost no length.
        if (out.empty() || glm::distance(out.back().position, here) > 1e-5f)
            out.push_back({here, engine().time().time});
    }
    return out;
}

float TrailRenderer::widthAt(double age) const {
    // With the defaults, age 0.25 of 0.5 gives f = 0.5 and width 0.1. A time of 0 gives startWidth
    // instead of a division by zero.
    float f = time > 0.0f ? std::clamp(static_cast<float>(age) / time, 0.0f, 1.0f) : 0.0f;
    return startWidth + (endWidth - startWidth) * f;
}

}  // namespace eng
