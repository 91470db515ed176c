// Button: a UI element that calls its listeners when clicked. A press that lands on it and is
// released over it is a click; `onPress` listeners run at the press itself. While held it shows a
// pressed tint; when not interactable it is dimmed and ignores presses and scripted clicks.
//
// Touch area: `minTouchDp` (content, 0 = none) makes the area that takes a press at least that
// many dp on each side, centred on the button. A dp is 2 units of the canvas at the button's
// scale: 2 px at the 720x1280 reference, 3 px at 1080x1920, and none while the button is scaled
// to nothing (a closed panel's toggles take no press).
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
    // Runs when a pointer press lands on the button (not for scripted clicks).
    ClickEvent onPress;
    bool interactable = true;
    // Whether a press on the button is kept from the game (so it does not also start a drag).
    bool consumesPress = true;
    float minTouchDp = 0.0f;
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Active, enabled and interactable.
    bool usable() const { return isActiveAndEnabled() && interactable; }
    bool pressed() const { return pressed_; }
    // Canvas units per dp.
    static constexpr float kUnitsPerDp = 2.0f;
    // The tint its own graphic is drawn with now.
    glm::vec4 tint() const;

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace eng
