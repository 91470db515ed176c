// Helpers for UI tests: a scene with a 720x1280 canvas, elements placed in canvas units, and the
// bundled font (baked once per test program).
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace eng::testing {

inline std::shared_ptr<const Font> bundledFont() {
    static std::shared_ptr<const Font> font =
        Font::fromFile(std::string(CUBETRAIL_SOURCE_CONTENT) + "/fonts/DejaVuSans.ttf");
    return font;
}

class UiScene {
public:
    UiScene() {
        engine.setSceneBuilder([this](Scene& s) {
            canvas = s.spawn("Canvas");
            canvas->addComponent<Canvas>();
        });
        engine.loadSceneNow("Ui");
    }

    Scene& scene() { return *engine.activeScene(); }

    // A fixed-size element centred on `position` (canvas units, y up, from the parent's centre).
    SceneObject* element(const std::string& name, glm::vec2 size, glm::vec2 position = {0, 0},
                         SceneObject* parent = nullptr) {
        SceneObject* o = scene().spawn(name, parent ? parent : canvas);
        auto* layout = o->addComponent<RectLayout>();
        layout->sizeDelta = size;
        layout->setAnchoredPosition(position);
        return o;
    }

    Engine engine;
    SceneObject* canvas = nullptr;
};

}  // namespace eng::testing
