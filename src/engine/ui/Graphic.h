// Graphic: the part of a UI element that draws: a colour and whether it takes pointer presses.
// Images and text labels extend it; animation clips drive its colour.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    // A press on a raycast target stops there: buttons drawn below it do not get it.
    bool raycastTarget = true;
};

}  // namespace eng
