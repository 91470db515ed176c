// Button: a UI element that calls its listeners when clicked. A press that lands on it and is
// released over it is a click. While held it shows a pressed tint; when not interactable it is
// dimmed and ignores presses and scripted clicks.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

template <class T>
class FieldTable;

// Listeners added in code; none is ever removed.
class ClickEvent {
public:
    using Listener = std::function<void()>;
    void add(Listener listener) { listeners_.push_back(std::move(listener)); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // Calls every listener in the order added. A listener added during the call waits for the
    // next click.
    void invoke() const;

private:
    std::vector<Listener> listeners_;
};

class Button : public Component {
public:
    static void declareFields(FieldTable<Button>& f);

    ClickEvent onClick;
    bool interactable = true;
    // Whether a press on the button is kept from the game (so it does not also start a drag).
    bool consumesPress = true;
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Active, enabled and interactable.
    bool usable() const { return isActiveAndEnabled() && interactable; }
    bool pressed() const { return pressed_; }
    // The tint its own graphic is drawn with now.
    glm::vec4 tint() const;

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace eng
