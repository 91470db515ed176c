// PanelParts: the pieces the services' on-screen panels are made of, built from engine UI objects
// in code. The panels belong to no scene file, so they can be put into whichever scene is up.
//
// Places are in canvas units of the 720x1280 reference, y up, as RectLayout reads them.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game::panel {

struct Place {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{100.0f, 100.0f};

    // The whole of the parent.
    static Place fill() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
    // A fixed size, offset from the parent's centre.
    static Place centred(glm::vec2 position, glm::vec2 size) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
    }
    // A fixed size, its own corner `corner` (0..1 each way) offset from the same corner of the
    // parent.
    static Place corner(glm::vec2 corner, glm::vec2 offset, glm::vec2 size) {
        return {corner, corner, corner, offset, size};
    }
};

inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A canvas root over the whole screen; higher orders draw and take presses above lower ones.
eng::SceneObject* canvas(eng::Scene& scene, std::string name, int sortOrder);
// A plain coloured rectangle that stops presses from reaching UI under it.
eng::SceneObject* box(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place,
                      glm::vec4 color);
eng::Text* label(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place,
                 std::string content, float fontSize, glm::vec4 color = kWhite);
// A coloured rectangle with a centred caption that runs `onClick` when clicked.
eng::Button* button(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place,
                    std::string caption, glm::vec4 color, std::function<void()> onClick);
// Keeps every press that lands on `object` from the game as well: the UI system consumes presses
// only for buttons, so it gets one with no listener and no pressed look.
void swallowPresses(eng::SceneObject& object);

}  // namespace game::panel
