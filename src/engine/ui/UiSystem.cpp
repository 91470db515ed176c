// UiSystem: presses, clicks, selection and the overlay fill.
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Pointer.h"
#include "engine/render/Font.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDraw.h"

namespace eng {

UiSystem::UiSystem(std::shared_ptr<const Font> defaultFont) : defaultFont_(std::move(defaultFont)) {}

glm::vec2 UiSystem::screenSize() const { return overlay_ ? overlay_->size() : screen_; }

Overlay* UiSystem::overlayFor(Engine& engine) {
    if (overlay_) return overlay_;
    Renderer* renderer = renderer_.get(engine);
    return renderer ? &renderer->overlay() : nullptr;
}

CanvasList& UiSystem::canvasesOf(const Scene& scene) {
    // Canvases made before this system existed never signed in.
    if (&scene != gathered_) {
        canvases_.gather(scene);
        gathered_ = &scene;
    }
    return canvases_;
}

const UiTree& UiSystem::layout(const Scene& scene) {
    tree_.build(canvasesOf(scene).drawOrder(), screenSize(), insets_);
    staleScene_ = nullptr;
    return tree_;
}

void UiSystem::paintWhenDrawn(Engine& engine, Overlay& overlay) {
    if (painted_ == &overlay) return;
    painted_ = &overlay;
    auto painter = [self = std::weak_ptr<UiSystem*>(self_), &engine](UiLayer layer) {
        return [self, &engine, layer](Overlay& o) {
            if (auto system = self.lock()) (*system)->paint(engine, o, layer);
        };
    };
    overlay.setPainter(painter(UiLayer::OverScene));
    if (Renderer* renderer = renderer_.get(engine); renderer && &renderer->overlay() == &overlay)
        renderer->backdrop().setPainter(painter(UiLayer::BehindScene));
}

void UiSystem::paint(Engine& engine, Overlay& overlay, UiLayer layer) {
    overlay.clear();
    Scene* scene = engine.activeScene();
    if (!scene) return;
    // Most scenes have nothing behind the world: no layout pass for the backdrop then.
    if (layer == UiLayer::BehindScene && !anyCameraCanvas(*scene)) return;
    // Afresh: objects destroyed since lateFrame are gone now.
    layout(*scene);
    drawUi(tree_, defaultFont_.get(), overlay, layer);
}

bool UiSystem::anyCameraCanvas(const Scene& scene) {
    for (const Canvas* canvas : canvasesOf(scene).drawOrder())
        if (canvas->behindScene()) return true;
    return false;
}

void UiSystem::placeCameraCanvases(const Scene& scene) {
    for (Canvas* canvas : canvasesOf(scene).drawOrder()) canvas->placeInView(screenSize());
}

void UiSystem::beginFrame(Engine& engine) {
    Scene* scene = engine.activeScene();
    Pointer* pointer = pointer_.get(engine);
    if (!scene) return;
    if (Overlay* overlay = overlayFor(engine)) screen_ = overlay->size();
    // Before the physics step: colliders under a camera-mode canvas follow the camera.
    placeCameraCanvases(*scene);
    if (!pointer) return;
    // Raw: a press this system consumed earlier is still its own to finish.
    const bool down = pointer->rawDown(), up = pointer->rawUp();
    if (!down && !up) return;
    const glm::vec2 at = pointer->position();
    layout(*scene);
    if (down) {
        UiTree::Hit hit = tree_.hitTest(at);
        if (hit.button && hit.button->interactable) {
            Button& pressed = *hit.button;
            press(pressed);
            if (pressed.consumesPress) pointer->consume();
            pressed.onPress.invoke();
        }
    }
    if (up) release(at);
}

void UiSystem::press(Button& button) {
    if (Button* old = held_.get()) old->pressed_ = false;
    held_ = &button;
    button.pressed_ = true;
    selected_ = &button.object();
}

void UiSystem::release(glm::vec2 at) {
    Button* button = held_.get();
    held_ = nullptr;
    if (!button) return;
    button->pressed_ = false;
    if (!button->usable()) return;
    const UiNode* node = tree_.find(button->object());
    if (node && node->touchRect.contains(at)) clickButton(*button);
}

void UiSystem::clickButton(Button& button) {
    // Selected first: a listener may ask which control was pressed.
    selected_ = &button.object();
    button.onClick.invoke();
}

bool UiSystem::click(Scene& scene, std::string_view objectName) {
    for (SceneObject* object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy() || object->name() != objectName) continue;
        Button* button = object->getComponent<Button>();
        if (!button) continue;
        if (!button->usable()) return false;
        clickButton(*button);
        return true;
    }
    return false;
}

void UiSystem::lateFrame(Engine& engine) {
    Scene* scene = engine.activeScene();
    Overlay* overlay = overlayFor(engine);
    if (overlay) screen_ = overlay->size();
    if (overlay && overlay != overlay_) paintWhenDrawn(engine, *overlay);
    if (!scene) {
        tree_.clear();
        return;
    }
    // A button that went away or was switched off while held is no longer pressed.
    if (Button* held = held_.get(); held && !held->usable()) {
        held->pressed_ = false;
        held_ = nullptr;
    }
    // Laid out when something asks for rectangles (a tap, a painted frame, RectLayout::rect):
    // most headless frames need none.
    staleScene_ = scene;
    if (overlay_) {
        layout(*scene);
        overlay_->clear();
        drawUi(tree_, defaultFont_.get(), *overlay_);
    }
}

void UiSystem::layOutIfStale() {
    if (staleScene_) layout(*staleScene_);
}

void UiSystem::sceneUnloading(Engine&, Scene&) {
    tree_.clear();
    staleScene_ = nullptr;
    canvases_.clear();
    gathered_ = nullptr;
    held_ = nullptr;
    selected_ = nullptr;
}

void UiSystem::cancelPress() {
    if (Button* button = held_.get()) button->pressed_ = false;
    held_ = nullptr;
}

}  // namespace eng
