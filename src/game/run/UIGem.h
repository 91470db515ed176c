// UIGem: the gem icon that flies from a picked-up gem to the HUD's gem counter.
//
// Screen-space icons sit directly under the "Canvas" with both anchors at its bottom-left corner,
// so their position is a point of the canvas in layout units; `canvasPoint` turns a screen pixel
// into that position and `screenPoint` gives where any canvas element is drawn.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

class UIGem : public eng::Component {
public:
    // The flight target, the object tagged "mainGem", taken at creation.
    eng::Ref<eng::SceneObject> mainGem;

    void awake() override;
    // A pooled icon shown again works out the counter's place anew, as a new one would.
    void onEnable() override { targetKnown_ = false; }
    void update() override;

    // The world position, for a child of `canvas` anchored at its bottom-left, that shows at
    // `screen` (pixels, origin bottom left).
    static glm::vec3 canvasPoint(const eng::SceneObject& canvas, glm::vec2 screen);
    // Where `element` was drawn in the last layout pass, as such a world position; its own world
    // position when it has no layout yet.
    static glm::vec3 canvasPointOf(const eng::SceneObject& canvas, const eng::SceneObject& element);

private:
    eng::SceneObject* canvasAbove() const;

    glm::vec3 target_{0.0f};  // where the counter is, for the screen size below
    glm::vec2 targetScreen_{0.0f};
    bool targetKnown_ = false;
};

}  // namespace game
