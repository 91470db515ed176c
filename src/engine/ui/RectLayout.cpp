// RectLayout: the anchored position lives in the Transform.
#include "engine/ui/RectLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

glm::vec2 RectLayout::anchoredPosition() const {
    const glm::vec3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectLayout::setAnchoredPosition(glm::vec2 position) {
    // Starts from the current position so that z survives; only x and y belong to the layout.
    glm::vec3 p = transform().localPosition();
    transform().setLocalPosition({position.x, position.y, p.z});
}

void RectLayout::freshen() const {
    // Without a UI system nothing is laid out, and the getters return the values last stored.
    if (UiSystem* ui = engine().find<UiSystem>()) ui->layOutIfStale();
}

const ScreenRect& RectLayout::rect() const {
    freshen();
    return rect_;
}

float RectLayout::pixelScale() const {
    freshen();
    return pixelScale_;
}

void RectLayout::stretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    // The offset must be zero as well, or the rectangle would have the parent's size but sit
    // beside it.
    setAnchoredPosition({0.0f, 0.0f});
}

}  // namespace eng
