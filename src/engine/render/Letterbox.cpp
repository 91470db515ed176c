// Letterbox: fitting and mapping.
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Fits a picture by scaling with the smaller of the two axis ratios and splitting the leftover
// space evenly; toPicture() reverses that mapping. An aspect of 9:16 on a 1920x1080 surface scales
// by 67.5, giving size 608x1080 and offset (656, 0). Non-positive input yields an empty box.
Letterbox Letterbox::fit(glm::ivec2 pictureAspect, glm::ivec2 surface) {
    Letterbox box;
    if (pictureAspect.x <= 0 || pictureAspect.y <= 0 || surface.x <= 0 || surface.y <= 0)
        return box;
    double scale = std::min(static_cast<double>(surface.x) / pictureAspect.x,
                            static_cast<double>(surface.y) / pictureAspect.y);
    box.size = {std::max(1, static_cast<int>(std::lround(pictureAspect.x * scale))),
                std::max(1, static_cast<int>(std::lround(pictureAspect.y * scale)))};
    // Keeps rounding from pushing the picture past the surface, which would make the offset
    // negative.
    box.size = glm::min(box.size, surface);
    box.offset = (surface - box.size) / 2;
    return box;
}

glm::vec2 Letterbox::toPicture(glm::vec2 surfacePoint, glm::ivec2 pictureSize) const {
    // An empty box would divide by zero, so the point comes back unchanged.
    if (size.x <= 0 || size.y <= 0) return surfacePoint;
    return (surfacePoint - glm::vec2(offset)) * glm::vec2(pictureSize) / glm::vec2(size);
}

}  // namespace eng
