// Collider: sign-in with the world and the queries every shape shares.
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// The walk starts at the collider's own object, so a body there wins over one on a parent. An
// inactive body does not end the search; it goes on upwards.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* body : t->object().getComponents<Rigidbody>())
            if (body->isActiveAndEnabled()) return body;
    return nullptr;
}

glm::vec3 Collider::worldCenter() const { return transform().transformPoint(center_); }

void Collider::setTrigger(bool trigger) {
    trigger_ = trigger;
    settingsChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    settingsChanged();
}

// Before onEnable and after onDisable world_ is null, so a setter called then only stores its
// value.
void Collider::settingsChanged() {
    if (world_) world_->changed(*this);
}

void Collider::onEnable() {
    world_ = engine().find<PhysicsWorld>();
    if (world_) world_->add(*this);
}

void Collider::onDisable() {
    // Signing off needs world_, so the pointer is cleared only afterwards.
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

}  // namespace eng
