// Canvas: reference resolution, scale to fit and sign-in.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace eng {

float Canvas::scaleFor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void Canvas::onEnable() {
    ui_ = engine().find<UiSystem>();
    if (ui_) ui_->canvases().signIn(*this);
}

void Canvas::onDisable() {
    if (ui_) ui_->canvases().signOut(*this);
    ui_ = nullptr;
}

}  // namespace eng
