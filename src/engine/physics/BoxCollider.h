// BoxCollider: a box of `size` around the collider's centre, turned with its object.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

template <class T>
class FieldTable;

class BoxCollider : public Collider {
public:
    // Editor field "size": edge lengths before the object's scale.
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    static void declareFields(FieldTable<BoxCollider>& fields);
    ColliderShape shape(const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace eng
