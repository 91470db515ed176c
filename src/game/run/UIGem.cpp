// UIGem: eases toward the HUD gem counter each frame; the Player removes it after a second.
#include "game/run/UIGem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/run/PopupPool.h"

namespace game {

namespace {

glm::vec2 screenSize(const eng::Engine& engine, const eng::Scene& scene) {
    if (const auto* ui = engine.find<eng::UiSystem>()) return ui->screenSize();
    if (const auto* camera = eng::Camera::main(scene)) return glm::vec2(camera->pixelSize());
    return {720.0f, 1280.0f};
}

float canvasScale(const eng::SceneObject& canvas, glm::vec2 screen) {
    const auto* layout = canvas.getComponent<eng::Canvas>();
    return layout ? layout->scaleFor(screen) : 1.0f;
}

}  // namespace

void UIGem::awake() { mainGem = scene().findWithTag("mainGem"); }

void UIGem::update() {
    eng::SceneObject* canvas = canvasAbove();
    if (!mainGem || !canvas) return;
    const glm::vec3 from = transform().position();
    // The counter stays put on the HUD while a gem flies to it: its place is worked out once a
    // flight, and again only if the screen changes size (each time would lay the UI out anew).
    const glm::vec2 screen = screenSize(engine(), scene());
    if (!targetKnown_ || screen != targetScreen_) {
        target_ = canvasPointOf(*canvas, *mainGem);
        targetScreen_ = screen;
        // Not laid out yet, the counter's own position stands in: asked again next frame.
        const auto* layout = mainGem->getComponent<eng::RectLayout>();
        targetKnown_ = layout && layout->rect().size() != glm::vec2(0.0f);
    }
    const glm::vec3 to = target_;
    const float k = std::clamp(5.0f * engine().time().deltaTime, 0.0f, 1.0f);
    const glm::vec3 next = glm::mix(from, to, k);
    transform().setPosition(next);
    if (next != to) return;
    // A pooled icon waits switched off for the next gem.
    if (auto* timer = object().getComponent<PopupTimer>())
        timer->finish();
    else
        scene().destroy(&object());
}

glm::vec3 UIGem::canvasPoint(const eng::SceneObject& canvas, glm::vec2 screen) {
    const float scale = canvasScale(canvas, screenSize(canvas.engine(), canvas.scene()));
    return canvas.transform().transformPoint(glm::vec3(screen / scale, 0.0f));
}

glm::vec3 UIGem::canvasPointOf(const eng::SceneObject& canvas, const eng::SceneObject& element) {
    const auto* layout = element.getComponent<eng::RectLayout>();
    if (!layout || layout->rect().size() == glm::vec2(0.0f)) return element.transform().position();
    // Layout rectangles are y down from the top.
    const glm::vec2 screen = screenSize(canvas.engine(), canvas.scene());
    const glm::vec2 centre = layout->rect().center();
    return canvasPoint(canvas, {centre.x, screen.y - centre.y});
}

eng::SceneObject* UIGem::canvasAbove() const {
    for (eng::Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().getComponent<eng::Canvas>()) return &t->object();
    return nullptr;
}

}  // namespace game
