// Canvas: the root of a screen-space UI tree. Lays its children out against a reference
// resolution scaled to fit the screen, so a HUD made for 720x1280 fits any portrait size.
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

    glm::vec2 referenceResolution{720.0f, 1280.0f};
    // Canvases draw in ascending order; equal orders keep creation order.
    int sortOrder = 0;

    // Pixels per canvas unit on a screen of this size: the largest scale at which the whole
    // reference resolution still fits.
    float scaleFor(glm::vec2 screen) const;

    // Signs in with the UI system while active, so layout never searches the scene.
    void onEnable() override;
    void onDisable() override;

private:
    UiSystem* ui_ = nullptr;
};

}  // namespace eng
