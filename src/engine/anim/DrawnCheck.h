// DrawnCheck: whether any mesh renderer at or below an object was drawn in the last frame shown.
// Animation that only shows asks it before writing a pose: nobody needs the pose of what is not
// drawn, and a headless run draws nothing.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class MeshRenderer;
class SceneObject;

class DrawnCheck {
public:
    // True too when there is no renderer to judge by. While nothing at all was drawn last
    // frame, the renderers found before are not looked at again.
    bool drawnLastFrame(const SceneObject& object);
    // Looks for the renderers again at the next ask (the tree below may have changed).
    void forget() { found_ = false; }

private:
    std::vector<Ref<MeshRenderer>> renderers_;  // found again when one goes
    bool found_ = false;
};

}  // namespace eng
