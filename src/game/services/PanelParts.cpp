/*
 * Builds UI panels in code from a few nested pieces. placed() spawns an object under its parent
 * and copies a Place into its layout; box() and label() add something visible to that, and
 * button() joins a box with a label inside it. A panel starts from canvas(), whose root the other
 * pieces are parented to, directly or through one another.
 */
#include "game/services/PanelParts.h"

#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiImage.h"

namespace game::panel {

namespace {

eng::SceneObject* placed(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place) {
    eng::SceneObject* object = scene.spawn(std::move(name), &parent);
    auto* layout = object->addComponent<eng::RectLayout>();
    layout->anchorMin = place.anchorMin;
    layout->anchorMax = place.anchorMax;
    layout->pivot = place.pivot;
    layout->sizeDelta = place.size;
    layout->setAnchoredPosition(place.position);
    return object;
}

}  // namespace

eng::SceneObject* canvas(eng::Scene& scene, std::string name, int sortOrder) {
    eng::SceneObject* root = scene.spawn(std::move(name));
    // Spawned without a parent, so destroying this root is enough to take down a panel built under
    // it.
    root->addComponent<eng::Canvas>()->sortOrder = sortOrder;
    return root;
}

eng::SceneObject* box(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place,
                      glm::vec4 color) {
    eng::SceneObject* object = placed(scene, std::move(name), parent, place);
    object->addComponent<eng::UiImage>()->color = color;
    return object;
}

eng::Text* label(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place,
                 std::string content, float fontSize, glm::vec4 color) {
    eng::SceneObject* object = placed(scene, std::move(name), parent, place);
    auto* text = object->addComponent<eng::Text>();
    text->setText(std::move(content));
    text->fontSize = fontSize;
    text->color = color;
    return text;
}

eng::Button* button(eng::Scene& scene, std::string name, eng::SceneObject& parent, const Place& place,
                    std::string caption, glm::vec4 color, std::function<void()> onClick) {
    // The name is copied here, not moved, because the label's name is made from it below.
    eng::SceneObject* object = box(scene, name, parent, place, color);
    auto* button = object->addComponent<eng::Button>();
    // An empty onClick adds no listener, but the object still has its button and so still consumes
    // presses.
    if (onClick) button->onClick.add(std::move(onClick));
    // The label is a child filling the box, so the caption follows the button's size and position.
    label(scene, std::move(name) + "Label", *object, Place::fill(), std::move(caption), 40.0f);
    return button;
}

void swallowPresses(eng::SceneObject& object) {
    auto* button = object.addComponent<eng::Button>();
    // A white tint leaves the colour unchanged, so pressing shows nothing.
    button->pressedTint = glm::vec4(1.0f);
}

}  // namespace game::panel
