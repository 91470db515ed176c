// Canvas: reference resolution, scale to fit and sign-in.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace eng {

float Canvas::scaleFor(glm::vec2 screen) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void Canvas::placeInView(glm::vec2 screen) {
    if (renderMode != RenderMode::Camera || screen.y <= 0.0f) return;
    const Camera* camera = Camera::main(scene());
    if (!camera) return;
    // The view is 2 d tan(fov / 2) world units tall at distance d, over screen.y pixels.
    const float halfFov = camera->fieldOfView * glm::pi<float>() / 360.0f;
    const float worldPerPixel = 2.0f * planeDistance * std::tan(halfFov) / screen.y;
    const glm::vec3 scale(worldPerPixel * scaleFor(screen));
    const Transform& view = camera->object().transform();
    const glm::vec3 position = view.position() + view.forward() * planeDistance;
    const glm::quat rotation = view.rotation();
    Transform& placed = transform();
    // Unchanged placements are left alone: a moved transform costs the physics step a resync.
    if (placed.position() != position || placed.rotation() != rotation) placed.setPositionAndRotation(position, rotation);
    if (placed.localScale() != scale) placed.setLocalScale(scale);
}

void Canvas::onEnable() {
    ui_ = engine().find<UiSystem>();
    if (ui_) ui_->canvases().signIn(*this);
    // In place before anything reads a world position under it.
    if (ui_) placeInView(ui_->screenSize());
}

void Canvas::onDisable() {
    if (ui_) ui_->canvases().signOut(*this);
    ui_ = nullptr;
}

}  // namespace eng
