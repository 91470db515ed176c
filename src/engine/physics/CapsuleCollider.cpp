// CapsuleCollider: length scales with its own axis, radius with the larger of the other two.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    settingsChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    settingsChanged();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = direction;
    settingsChanged();
}

ColliderShape CapsuleCollider::shape(const glm::vec3& scale) const {
    int axis = std::clamp(direction_, 0, 2);
    glm::vec3 s = glm::abs(scale);
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ColliderShape out;
    out.kind = ColliderShape::Kind::Capsule;
    out.axis = axis;
    out.radius = std::abs(radius_) * across;
    out.height = std::max(std::abs(height_) * s[axis] - 2.0f * out.radius, 0.0f);
    return out;
}

}  // namespace eng
