// BoxCollider: a box of `size` around the collider's centre, turned with its object.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

template <class T>
class FieldTable;

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // editor field "size": edge lengths before the object's scale

    static void declareFields(FieldTable<BoxCollider>& fields);
    ColliderShape shape(const glm::vec3& scale) const override;
};

}  // namespace eng
