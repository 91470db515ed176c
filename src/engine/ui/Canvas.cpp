// Canvas: reference resolution and scale to fit.
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace eng {

float Canvas::scaleFor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

}  // namespace eng
