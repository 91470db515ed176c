// Canvas: the root of a screen-space UI tree. Lays its children out against a reference
// resolution scaled to fit the screen, so a HUD made for 720x1280 fits any portrait size.
//
// Render modes:
//   overlay  drawn over the 3D scene; its transform means nothing to the world (the HUD).
//   camera   drawn behind the 3D scene, as if on a plane `planeDistance` in front of the main
//            camera: the UI system keeps the canvas's own transform there, turned with the camera
//            and scaled so that one canvas unit in the world covers what it covers on screen.
//            An element anchored at its parent's pivot then has a world position that the camera
//            sees exactly where the element is drawn, so code may move UI elements, effects and
//            colliders in world units (the gift scenes' coins meet the counter by a trigger).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

template <class T>
class FieldTable;
class UiSystem;

class Canvas : public Component {
public:
    static void declareFields(FieldTable<Canvas>& f);

    enum class RenderMode { Overlay, Camera };

    glm::vec2 referenceResolution{720.0f, 1280.0f};
    // Canvases draw in ascending order; equal orders keep creation order.
    int sortOrder = 0;
    RenderMode renderMode = RenderMode::Overlay;
    float planeDistance = 1.0f;  // camera mode: world units in front of the camera

    // Pixels per canvas unit on a screen of this size: the largest scale at which the whole
    // reference resolution still fits.
    float scaleFor(glm::vec2 screen) const;

    // Camera mode: puts this canvas's transform in the main camera's view for a screen of this
    // size (the canvas should be a root object). Nothing in overlay mode or without a camera.
    void placeInView(glm::vec2 screen);
    bool behindScene() const { return renderMode == RenderMode::Camera; }

    // Signs in with the UI system while active, so layout never searches the scene.
    void onEnable() override;
    void onDisable() override;

private:
    UiSystem* ui_ = nullptr;
};

}  // namespace eng
