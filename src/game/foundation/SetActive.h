// setActive for the objects a scene's content fields name: a field the content leaves unset is
// a null reference, and showing or hiding it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

inline void setActive(const eng::Ref<eng::SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}

// A component's object.
template <class C>
void setActive(const eng::Ref<C>& component, bool active) {
    if (component) component->object().setActive(active);
}

inline void setActive(eng::Component* component, bool active) {
    if (component) component->object().setActive(active);
}

}  // namespace game
