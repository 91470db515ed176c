// BoxCollider: box dimensions under the object's scale.
#include "engine/physics/BoxCollider.h"

namespace eng {

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    settingsChanged();
}

ColliderShape BoxCollider::shape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = glm::abs(size_ * scale) * 0.5f;
    return s;
}

}  // namespace eng
