// SphereCollider: a ball stays a ball, so the largest scale axis sizes it.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    settingsChanged();
}

ColliderShape SphereCollider::shape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    ColliderShape out;
    out.kind = ColliderShape::Kind::Sphere;
    out.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return out;
}

}  // namespace eng
