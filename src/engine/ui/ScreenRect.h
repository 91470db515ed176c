// ScreenRect: an axis-aligned rectangle in screen pixels, origin top left, y down.
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    bool contains(const ScreenRect& r) const { return contains(r.min) && contains(r.max); }
    bool overlaps(const ScreenRect& r) const {
        return min.x < r.max.x && r.min.x < max.x && min.y < r.max.y && r.min.y < max.y;
    }
    // The part of this rectangle that is also in `r` (empty, at r's nearest edge, when none is).
    ScreenRect within(const ScreenRect& r) const {
        const glm::vec2 lo = glm::clamp(min, r.min, r.max), hi = glm::clamp(max, r.min, r.max);
        return {lo, glm::max(lo, hi)};
    }
};

// The strips along a screen's edges that notches, rounded corners and system bars may cover, in
// pixels; what is left is the safe area.
struct ScreenInsets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    ScreenRect safeArea(glm::vec2 screen) const {
        return {{left, top}, glm::max(glm::vec2(left, top), screen - glm::vec2(right, bottom))};
    }
};

}  // namespace eng
