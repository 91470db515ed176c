// SceneObject: activation, the component list and the hooks that follow from them.
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace eng {

// Keeps an object's activity, components and end of life in step with its place in the transform
// tree. An object is active when its own switch and its parent's result are both on, and a switch
// or a new parent pushes that result down the subtree. Creation set-ups are held back while an
// object is unbuilt or inactive. Destruction here marks the subtree and ends its components,
// leaving the memory to the scene.
SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene), engine_(scene.engine()), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

void SceneObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The scene finds the group to leave by the old tag, so it is kept past the assignment.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    // Destroyed objects too: the scene drops them from its index by their current tag.
    scene_.retag(*this, old);
}

void SceneObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    scene_.rename(*this, old);
}

void SceneObject::setActive(bool active) {
    if (active == activeSelf_ || destroyed_) return;
    activeSelf_ = active;
    SceneObject* p = parent();
    updateActiveInHierarchy(p ? p->activeInHierarchy() : true);
}

void SceneObject::hierarchyChanged() {
    SceneObject* p = parent();
    updateActiveInHierarchy(p ? p->activeInHierarchy() : true);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (built_ && !destroyed_) {
            Engine& e = engine();
            // The size is read anew each turn, as a hook may attach a component and grow the
            // vector.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component& c = *components_[i];
                // Set-up precedes the activity change, so a component first activated now is
                // prepared before it is enabled.
                if (now && !c.awoken_) e.runCreationSetUp(c);
                e.componentActivityChanged(c);
                if (!now) e.stopSequences(c);
            }
        }
    }
    // Children are walked by index: a hook above may have reparented one.
    for (std::size_t i = 0; i < transform_.childCount(); ++i)
        transform_.child(i)->object().updateActiveInHierarchy(activeInHierarchy_);
}

Component* SceneObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before registration: the component reaches its engine and scene through object_.
    raw->object_ = this;
    components_.push_back(std::move(component));
    Engine& e = engine();
    e.registerComponent(*raw);
    if (built_ && activeInHierarchy_ && !destroyed_) e.runCreationSetUp(*raw);
    return raw;
}

void SceneObject::removeComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    std::unique_ptr<Component> owned = std::move(*it);
    components_.erase(it);
    scene_.retire(std::move(owned));
}

void SceneObject::markDestroyed() {
    if (destroyed_) return;
    // Set before the hooks run, so one that destroys or switches this object again changes
    // nothing.
    destroyed_ = true;
    for (auto& c : components_) scene_.endComponent(*c);
    for (std::size_t i = 0; i < transform_.childCount(); ++i) transform_.child(i)->object().markDestroyed();
    endLifetime();
}

}  // namespace eng
