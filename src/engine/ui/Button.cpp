// Button: click listeners and the tint of its states.
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"

namespace eng {

void ClickEvent::invoke() const {
    // A copy: a listener may add listeners, or destroy the button's object.
    std::vector<Listener> now = listeners_;
    for (const Listener& listener : now) listener();
}

glm::vec4 Button::tint() const {
    if (!interactable) return disabledTint;
    if (pressed_) return pressedTint;
    return glm::vec4(1.0f);
}

}  // namespace eng
