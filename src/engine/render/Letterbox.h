// Letterbox: where a picture of one aspect sits, centred and as large as fits, inside a surface
// of another, and the mapping of surface points back into the picture's pixels.
#pragma once

#include <glm/glm.hpp>

namespace eng {

struct Letterbox {
    glm::ivec2 offset{0};  // top-left corner of the picture within the surface
    glm::ivec2 size{0};    // the picture's size on the surface

    static Letterbox fit(glm::ivec2 pictureAspect, glm::ivec2 surface);
    // The whole surface when its width:height lies between `tallest` and `widest` (both
    // width:height, tallest the narrower); otherwise fitted at the nearer of the two.
    static Letterbox fitBetween(glm::ivec2 surface, glm::ivec2 tallest, glm::ivec2 widest);
    // A surface point (y down) to picture pixels of `pictureSize` (y down); may fall outside.
    glm::vec2 toPicture(glm::vec2 surfacePoint, glm::ivec2 pictureSize) const;
};

}  // namespace eng
