// Letterbox: fitting and mapping.
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Fits a picture into a surface by the smaller of the two axis ratios and centres it, and maps
// surface points back by undoing that offset and scale. A side of zero or less gives an empty box,
// which toPicture answers by returning the point unchanged.
Letterbox Letterbox::fit(glm::ivec2 pictureAspect, glm::ivec2 surface) {
    Letterbox box;
    if (pictureAspect.x <= 0 || pictureAspect.y <= 0 || surface.x <= 0 || surface.y <= 0)
        return box;
    double scale = std::min(static_cast<double>(surface.x) / pictureAspect.x,
                            static_cast<double>(surface.y) / pictureAspect.y);
    // For 9:16 in 1080x1080 the scale is min(120, 67.5), the size 608x1080 and the offset 236, 0.
    box.size = {std::max(1, static_cast<int>(std::lround(pictureAspect.x * scale))),
                std::max(1, static_cast<int>(std::lround(pictureAspect.y * scale)))};
    box.size = glm::min(box.size, surface);
    box.offset = (surface - box.size) / 2;
    return box;
}

Letterbox Letterbox::fitBetween(glm::ivec2 surface, glm::ivec2 tallest, glm::ivec2 widest) {
    // Compared as cross products: no rounding decides whether a surface is in the range.
    auto wider = [](glm::ivec2 a, glm::ivec2 b) {
        return static_cast<long long>(a.x) * b.y > static_cast<long long>(b.x) * a.y;
    };
    if (wider(surface, widest)) return fit(widest, surface);
    if (wider(tallest, surface)) return fit(tallest, surface);
    // Fitting the surface to itself gives scale 1 and no bars.
    return fit(surface, surface);
}

glm::vec2 Letterbox::toPicture(glm::vec2 surfacePoint, glm::ivec2 pictureSize) const {
    if (size.x <= 0 || size.y <= 0) return surfacePoint;
    return (surfacePoint - glm::vec2(offset)) * glm::vec2(pictureSize) / glm::vec2(size);
}

}  // namespace eng
